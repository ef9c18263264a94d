#pragma once

// The board and the position both engines search: stones, line codes, pattern tables,
// keys.

#include <cassert>
#include <cstdint>
#include <memory>

#include "engine/board/board.h"
#include "engine/board/forbidden.h"
#include "engine/board/learned_sums.h"
#include "engine/board/pattern_delta.h"
#include "engine/board/scored_move.h"
#include "engine/eval/learned_model.h"

namespace korvane {

// The board with the side to move, the box of cells near the stones, the histories of
// moves and boxes, the ply count from the search root and the position key. Everything
// here follows makeMove and unmakeMove; isConsistent rebuilds it from the stones.
class Position : public Board {
public:
    Position();
    Position(const Position&) = delete;
    Position& operator=(const Position&) = delete;

    // True when (x, y) is inside the playing area and empty.
    bool isFree(int x, int y) const { return inside(x, y) && cells[y][x].state == EMPTY; }
    // Under renju, whether the empty playable cell (x, y) is a forbidden point of black;
    // always false under the other rules.
    bool forbidden(int x, int y) const { return renju && isForbidden(*this, x, y); }
    // Whether `colour` may not place a stone on the empty playable cell (x, y): a
    // forbidden point of black under renju. Outside renju one test of a flag.
    bool barred(int colour, int x, int y) const { return colour == BLACK && forbidden(x, y); }
    // Whether `colour` has an open-four point it may play.
    bool hasOpenFour(int colour) const {
        if (patternCount[colour][Live4] == 0) return false;
        if (!renju || colour != BLACK) return true;
        ScoredMove p{0, 0, 0};
        findPatternCell(colour, Live4, p);
        return p.x != 0;
    }

    // Empties the board: black to move, no history, key 0.
    void clearPosition();
    // Places a stone of colour `who` on the playable empty cell (x, y).
    void makeMove(int x, int y);
    // Removes the stone of the latest makeMove not yet undone; (x, y) is its cell.
    void unmakeMove(int x, int y);
    // Places the same stones again on an empty board, so that every code follows the
    // current pattern tables (after a rule change).
    void replayStones();
    // Rebuilds every derived field from the stones alone and compares: true when equal.
    bool isConsistent() const;
    // The ply count and the deepest ply start again here: a search's root.
    void startSearch() { ply = maxPly = 0; }
    // The first empty cell in scan order that the side to move may play: the answer
    // when no candidate is near a stone.
    ScoredMove firstFreeCell() const;
    // The first move of a game: the centre cell.
    ScoredMove centre() const {
        const int16_t c = int16_t((limit + kBorder) / 2);
        return {c, c, 0};
    }

    // The learned tables whose sums makeMove and unmakeMove keep (nullptr: none, the
    // default) and the rule whose line shapes they read (0 free-style, any other value
    // exact five). Plays the stones again to set the sums up; attach again after a change
    // of rule or of the tables' contents.
    void attachLearned(const LearnedTables* tables, int rule);
    const LearnedTables* learnedTables() const { return learned.tables; }
    int learnedRule() const { return learned.rule; }
    // A search that takes back every move it makes and reads nothing learned in between
    // (the threat searches) pauses the sums: its moves then cost what they cost without
    // tables, and on resuming the sums are as they were. Returns what resume takes.
    const LearnedTables* pauseLearned() {
        const LearnedTables* tables = learned.tables;
        learned.tables = nullptr;
        return tables;
    }
    void resumeLearned(const LearnedTables* tables) { learned.tables = tables; }
    // With tables attached: the classes of the empty cell (x, y) for colours 1 and 2.
    const uint16_t (&learnedClasses(int x, int y) const)[2] { return learned.cells[y][x].classes; }
    // With tables attached: the side to move's joint threat state (bit k - 1 for its
    // threat kind k, bit k + 5 for the other side's) and its full value in evaluation
    // units (learned_model.h).
    int learnedThreatMask() const { return learnedThreatMask(who); }
    int32_t learnedValue() const { return learnedValue(who); }
    // The same with `colour` to move.
    int learnedThreatMask(int colour) const {
        using namespace learned_lanes;
        return kindBits(learned.sums[colour - 1]) | kindBits(learned.sums[2 - colour]) << 6;
    }
    int32_t learnedValue(int colour) const {
        using namespace learned_lanes;
        const LearnedLanes mine = learned.sums[colour - 1], theirs = learned.sums[2 - colour];
        const LearnedTables& t = *learned.tables;
        const int32_t sum = t.tempo + t.threat[learnedThreatMask(colour)] + selfSum(mine) +
                            otherSum(theirs) - 2 * kBias * cellCount(mine) +
                            codeValue(t, patternCount[colour], patternCount[3 - colour]);
        return sum / kValueFraction;
    }

    // Board queries. The first empty cell near a stone where `player` has code `key` and
    // may play, in scan order of the box; `out` is left alone when there is none.
    void findPatternCell(int player, int key, ScoredMove& out) const;
    // The five point of `player` on the lines of the stone history[historyIndex].
    void findFivePoint(int player, int historyIndex, ScoredMove& out) const;
    // A five point of `player`: on the lines of its latest stone first, else anywhere in
    // the box (positions set up stone by stone in another order).
    void findAnyFivePoint(int player, ScoredMove& out) const;
    // The cells on the lines of history[historyIndex] where `player` has code `key` and
    // the side to move may play, scored for it by the built-in cell scores, best first.
    void collectLineMoves(int player, int key, int historyIndex, LineMoveList& list) const;

    // Side to move and history.
    int32_t who = BLACK;
    int32_t opp = WHITE;
    int32_t xMin = 28, xMax = 4, yMin = 28, yMax = 4;
    HistoryList history;
    HistoryList boxHistory;
    int32_t ply = 0;
    int32_t maxPly = 0;
    uint64_t zobrist[3][kGrid][kGrid];
    uint64_t hashKey = 0;
    // The rule is renju: black's forbidden points are cells black cannot use. The pattern
    // tables give the codes (black's of exactly five); this says what they cannot.
    bool renju = false;

private:
    // After the stone on (x, y): saves the codes of the cells on its lines in `codes`,
    // then refreshes them.
    void updateLines(int x, int y, PatternDelta delta, SavedCodes& codes);
    // Puts back the codes and counts as they were before the stone on (x, y).
    void restoreLines(int x, int y);
    // With tables attached, what updateLines does and more: after the stone on (x, y),
    // saves, then refreshes the cells' codes and learned records, and the sums.
    void refreshLearned(int x, int y, PatternDelta delta, SavedCodes& codes);
    // Puts back the learned records and sums as they were before the stone on (x, y).
    void restoreLearned(int x, int y);
    // Every cell's learned record from its lines, and the sums from the records.
    void recomputeLearned();
    // The learned record of the playable cell (x, y) as its lines give it.
    LearnedCell learnedRecord(int x, int y) const;
    bool learnedConsistent() const;
    void addNeighbours(int x, int y, int step);
    // In builds with assertions, every kConsistencyPeriod-th makeMove or unmakeMove
    // asserts isConsistent(): a fault in the incremental updates shows in the search
    // that made it, not in a wrong move much later. Checking every one would make the
    // tests of those builds far too slow.
    void checkConsistency();

    static constexpr int kConsistencyPeriod = 256;
    // Kept in every build, so that the layout does not depend on NDEBUG.
    int32_t movesSinceCheck = 0;
    // One entry per stone on the board, in the order of the history.
    std::unique_ptr<SavedCodes[]> saved;
    LearnedSums learned;
};

inline void Position::checkConsistency() {
#ifndef NDEBUG
    if (++movesSinceCheck < kConsistencyPeriod) return;
    movesSinceCheck = 0;
    assert(isConsistent());
#endif
}

}  // namespace korvane
