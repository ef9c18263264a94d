/*
 * Wraps one AI position and one move search and keeps them in step. Rule and weight changes
 * rebuild the process-wide tables, refresh the position, then tell the search. Play and take-back
 * calls check their input before they touch the position.
 */
#include "engine/engine.h"

#include <algorithm>

#include "engine/board/pattern_table.h"
#include "engine/eval/cell_score.h"
#include "engine/search/clock.h"

namespace korvane {

// The AI gets a single table slot: a search that reads the AI's table sizes it, one with
// its own table leaves it so.
Engine::Engine(const SearchFactory& makeSearch)
    : state(std::make_unique<AI>(1)), search(makeSearch(*state)) {}

bool Engine::newGame(int size) {
    if (size < kMinSize || size > kMaxSize) return false;
    // The board's cells run from kBorder up to `limit`, so `limit` marks its far edge.
    state->limit = size + kBorder;
    newGame();
    return true;
}

void Engine::newGame() {
    state->resetGame();
    search->newGame();
}

bool Engine::play(WirePoint point) {
    const int size = state->size();
    if (point.x < 0 || point.y < 0 || point.x >= size || point.y >= size) return false;
    const ScoredMove cell = toInternal(point);
    if (!state->isFree(cell.x, cell.y)) return false;
    state->makeMove(cell.x, cell.y);
    return true;
}

bool Engine::takeBack() {
    if (state->history.last < 0) return false;
    const ScoredMove last = state->history.moves[state->history.last];
    state->unmakeMove(last.x, last.y);
    return true;
}

int Engine::lastMoveWinner() const {
    const int i = state->history.last;
    if (i < 0) return 0;
    const ScoredMove last = state->history.moves[i];
    // Black plays the even history indexes, so the parity of the index gives the colour of the
    // last mover.
    const int colour = i % 2 == 0 ? BLACK : WHITE;
    return state->cells[last.y][last.x].hasPattern(colour, Five) ? colour : 0;
}

ChosenMove Engine::think() {
    const ScoredMove m = search->chooseMove(*state, searchSettings());
    // Only a full board yields no free cell; then nothing is placed.
    const bool played = state->isFree(m.x, m.y);
    if (played) state->makeMove(m.x, m.y);
    return {toWire(m), m.score, played};
}

SearchSettings Engine::searchSettings() const {
    const AI& s = *state;
    return {s.turnTimeout, s.timeLeft, s.timeoutMatch,
            s.maxDepth,    ruleValue,  s.showMessages ? s.reporter : nullptr};
}

void Engine::startProof() {
    state->ply = 0;
    // The deadline is now plus the per-move budget, the same start whichever probe follows.
    state->clock.start(clockMs() + state->budgetMs());
}

int Engine::vcf() {
    startProof();
    return state->vcfProbe();
}

int Engine::vct(int depth) {
    startProof();
    return state->vctProbe(depth);
}

void Engine::setRule(int rule) {
    // The flag belongs to this engine's position, the tables to the process.
    state->renju = (rule & kRuleRenju) != 0;
    // The renju flag is set before this return, so it follows `rule` even when the tables are
    // already built for it.
    if (rule == ruleValue) return;
    ruleValue = rule;
    buildPatternTables(rule);
    // The stones' codes must be read again through the new tables before the search is told the
    // evaluation changed.
    state->replayStones();
    search->evaluationChanged();
}

Weights Engine::weights() const {
    Weights w;
    std::copy(evalWeights, evalWeights + kPatternCodes, w.begin());
    return w;
}

void Engine::setWeights(std::span<const int32_t, kPatternCodes> weights) {
    std::copy(weights.begin(), weights.end(), evalWeights);
    // Rebuilding the cell scores is what carries the weights into move ordering;
    // setEvaluationWeights skips this step.
    buildCellScore();
    search->evaluationChanged();
}

void Engine::setEvaluationWeights(std::span<const int32_t, kPatternCodes> weights) {
    std::copy(weights.begin(), weights.end(), evalWeights);
    search->evaluationChanged();
}

void Engine::setMaxDepth(int depth) {
    state->maxDepth = std::clamp(depth, kMinSearchDepth, kMaxSearchDepth);
}

}  // namespace korvane
