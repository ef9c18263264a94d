/*
 * Finds a win by fours and threes within a depth limit. vctProbe tries every four of the side to
 * move at the root. vctAttack then tries fours on lines through an earlier attacking stone, and
 * failing those, up to kThreesTried threes on lines through its previous stone. vctDefend answers
 * with the attacker's four points near its last stone and then the defender's own fours, through
 * firstHoldingDefence. Each attack and each defence spends one unit of depth, and a node at depth
 * 0 or past the clock returns 0, which counts as a failed attack.
 */
#include <algorithm>

#include "engine/board/sort_moves.h"
#include "engine/search/threat_search.h"

namespace korvane {

namespace {
constexpr int kThreesTried = 6;
}

int ThreatSearch::vctProbe(int depth) {
    const Position& b = position;
    const int32_t* mine = b.patternCount[b.who];
    const int32_t* theirs = b.patternCount[b.opp];
    if (mine[Five] > 0) return kWin - b.ply;
    // Two five points cannot both be blocked, so the side to move loses on the opponent's next
    // move.
    if (theirs[Five] >= 2) return b.ply - kWin;
    if (theirs[Five] == 1) return threatScore(vcfDefend());
    if (b.hasOpenFour(b.who)) return kWin - 1 - b.ply;
    if (mine[Sleep4] == 0) return 0;
    MoveListOf<64> fours;
    collectThreatCells<false>(b, b.who, kNoThreshold, fours);
    sortMoves(fours.moves, fours.size());
    const int e = firstWinningAttack(fours.moves, fours.size(), kNoThreshold,
                                     [this, depth] { return vctDefend(depth); });
    return e > 0 ? kWin - b.ply - e : 0;
}

// Tries each defence in turn; 0 as soon as one holds (the attack then fails), 1 when
// every defence loses.
int ThreatSearch::firstHoldingDefence(const ScoredMove* moves, int count, int depth) {
    for (int i = 0; i < count; ++i) {
        position.makeMove(moves[i].x, moves[i].y);
        const int r = vctAttack(depth - 1);
        position.unmakeMove(moves[i].x, moves[i].y);
        if (r <= 0) return 0;
    }
    return 1;
}

int ThreatSearch::vctDefend(int depth) {
    ++vctNodes;
    const Position& b = position;
    const int defender = b.who;
    const int attacker = b.opp;
    if (b.patternCount[defender][Five] > 0) return 1;
    if (depth == 0) return 0;
    if (clock.check(vctDefendClock, period)) return 0;
    if (b.patternCount[attacker][Five] > 0) {
        return blockFiveThen([this, depth] { return vctAttack(depth - 1); });
    }
    if (b.hasOpenFour(defender)) return 2;
    // Without an open-four point the last attack made no threat the defender must answer, so the
    // attack counts as held.
    if (!b.hasOpenFour(attacker)) return 0;
    // Four or more four patterns of the defender's own are taken as enough counterplay, and the
    // attack is not searched further.
    if (b.patternCount[defender][Sleep4] >= 4) return 0;

    // The attacker's open-four points, its four points, then the defender's own fours.
    LineMoveList lineMoves;
    for (int key : {Live4, Sleep4}) {
        b.collectLineMoves(attacker, key, b.history.last, lineMoves);
        if (!firstHoldingDefence(lineMoves.moves, lineMoves.size(), depth)) return 0;
    }
    MoveListOf<64> ownFours;
    collectThreatCells<false>(b, defender, kNoThreshold, ownFours);
    if (!firstHoldingDefence(ownFours.moves, ownFours.size(), depth)) return 0;
    return -1;
}

int ThreatSearch::vctAttack(int depth) {
    ++vctNodes;
    const Position& b = position;
    const int attacker = b.who;
    const int defender = b.opp;
    const int32_t* mine = b.patternCount[attacker];
    if (mine[Five] > 0) return 1;
    if (depth == 0) return 0;
    if (clock.check(vctAttackClock, period)) return 0;
    if (b.patternCount[defender][Five] > 0) {
        return blockFiveThen([this, depth] { return vctAttack(depth - 1); });
    }
    if (b.hasOpenFour(attacker)) return 2;

    auto defend = [this, depth] { return vctDefend(depth - 1); };
    LineMoveList moves;
    if (mine[Sleep4] > 0) {
        // Anchor: the attacker's latest move that did not just block a five point,
        // never before the attacker's oldest move.
        const HistoryList& history = b.history;
        // With last = 5, f starts at 4; if that stone sat on a defender's five point, f becomes 2,
        // then 0, and the loop stops there. With last = 0 the attacker has no stone yet, and f =
        // -1 skips the fours.
        int f = history.last - 1;
        while (f >= 2 &&
               b.cells[history.moves[f].y][history.moves[f].x].hasPattern(defender, Five)) {
            f -= 2;
        }
        if (f >= 0) {
            b.collectLineMoves(attacker, Sleep4, f, moves);
            if (int e = firstWinningAttack(moves.moves, moves.size(), kWeakFourScore, defend)) {
                return e + 1;
            }
        }
    }
    // A defender who can make an open four would outpace a three, so no three is tried.
    if (b.hasOpenFour(defender)) return 0;

    const int key = mine[Live3l] > 0 ? Live3l : mine[Live3b] > 0 ? Live3b : None;
    if (key == None || b.history.last < 1) return 0;
    b.collectLineMoves(attacker, key, b.history.last - 1, moves);
    const int e =
        firstWinningAttack(moves.moves, std::min(moves.size(), kThreesTried), kNoThreshold, defend);
    return e > 0 ? e + 1 : 0;
}

}  // namespace korvane
