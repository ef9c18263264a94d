#pragma once

// The searches for wins by threats, which both engines use.

#include <climits>
#include <cstdint>

#include "engine/board/position.h"
#include "engine/eval/values.h"
#include "engine/eval/weights.h"
#include "engine/search/clock.h"

namespace korvane {

// Calls between clock readings in the reference engine's threat searches.
inline constexpr int kThreatClockPeriod = 2000;
// The fixedCellScore of a four with nothing on the cell's other three lines. Fours
// that score no more than this are not tried.
inline constexpr int kWeakFourScore = defaultWeights[Sleep4] + 3 * defaultWeights[None];
inline constexpr int kNoThreshold = INT_MIN;

// Passes a threat-search result one ply up: negated, one step further from zero.
inline int passUp(int r) {
    int v = -r;
    return v > 0 ? v + 1 : v < 0 ? v - 1 : 0;
}

// The cells near the stones where `colour` makes a four, and with kThrees also an open
// three, scored by the built-in cell scores, in scan order; the cells scoring below
// `minScore` are left out, and so are those `colour` may not play and those past the
// list's capacity.
template <bool kThrees>
void collectThreatCells(const Position& position, int colour, int minScore, MoveListOf<64>& list);

// The searches for a win by fours alone (vcf) and by fours and open threes (vct) from
// the position, stopped by the clock it is given, which it reads every `clockPeriod`
// calls of each of its steps.
class ThreatSearch {
public:
    ThreatSearch(Position& searched, SearchClock& searchClock, int clockPeriod)
        : position(searched), clock(searchClock), period(clockPeriod) {}
    ThreatSearch(const ThreatSearch&) = delete;
    ThreatSearch& operator=(const ThreatSearch&) = delete;

    // The probes answer in search values from the side to move: a win proven k plies
    // below the search root is kWin - k, a loss k - kWin, and 0 means nothing proven or
    // out of time (the clock stopped). vcfProbe tries fours alone, vctProbe open threes
    // as well, within `depth` plies.
    int vcfProbe();
    int vctProbe(int depth);
    // The attack and defence steps answer in threat results r from the side to move:
    // r > 0 it wins, r < 0 it loses, 0 nothing proven or out of time. One ply up a result
    // becomes passUp(r), so its magnitude grows with the distance to the five.
    int vcfAttack();
    int vcfDefend();
    int vctAttack(int depth);
    int vctDefend(int depth);
    // Plays the moves in order, stopping at the first that scores `minScore` or less, and
    // returns the first positive result e = -reply() (the opponent loses), or 0.
    template <typename Reply>
    int firstWinningAttack(const ScoredMove* moves, int count, int minScore, Reply reply);

    // Nodes visited by the four-threat steps and by the three-threat steps.
    int64_t vcfNodes = 0;
    int64_t vctNodes = 0;

private:
    int threatScore(int r) const;
    template <typename Next>
    int blockFiveThen(Next next);
    int firstHoldingDefence(const ScoredMove* moves, int count, int depth);

    Position& position;
    SearchClock& clock;
    int period;
    // Calls since the last clock reading, one counter per step.
    int32_t vcfAttackClock = 0;
    int32_t vcfDefendClock = 0;
    int32_t vctAttackClock = 0;
    int32_t vctDefendClock = 0;
};

template <typename Reply>
int ThreatSearch::firstWinningAttack(const ScoredMove* moves, int count, int minScore,
                                     Reply reply) {
    for (int i = 0; i < count && moves[i].score > minScore; ++i) {
        position.makeMove(moves[i].x, moves[i].y);
        const int e = -reply();
        position.unmakeMove(moves[i].x, moves[i].y);
        if (e > 0) return e;
    }
    return 0;
}

// The side to move blocks the opponent's five point (on the lines of the opponent's
// last stone), `next` searches on, and its result is passed up. No point found: 0. A
// point the side to move may not play (a forbidden point of black) is no block: the
// opponent's five comes next.
template <typename Next>
int ThreatSearch::blockFiveThen(Next next) {
    Position& b = position;
    ScoredMove p{0, 0, 0};
    b.findFivePoint(b.opp, b.history.last, p);
    if (p.x == 0) return 0;
    if (b.barred(b.who, p.x, p.y)) return passUp(1);
    b.makeMove(p.x, p.y);
    const int r = next();
    b.unmakeMove(p.x, p.y);
    return passUp(r);
}

}  // namespace korvane
