#include <algorithm>

#include "engine/board/sort_moves.h"
#include "engine/eval/cell_score.h"
#include "engine/search/pro/four_cells.h"
#include "engine/search/pro/pro_search.h"
#include "engine/search/threat_search.h"

namespace korvane {

namespace {
// Calls of the root's threat searches between clock readings.
constexpr int kRootThreatClockPeriod = 256;
// Low bits of a failure record: the attacking moves it was searched with.
constexpr uint64_t kMovesMask = 63;
// Threes and fours an attacker tries at each of its moves, the strongest first.
constexpr int kThreatsTried = 10;
}  // namespace

// Counts a threat node; true when the clock or the node budget ends the threat search.
// Attacks and defences alternate, so the clock is read on a count of its own.
bool ProSearch::threatSearchEnds() {
    ++vcfNodes;
    return clock.check(threatClockCalls, kRootThreatClockPeriod) || vcfNodes > vcfLimit;
}

int ProSearch::fivePoints(int colour, ScoredMove& at) const {
    const Position& b = *pos;
    const int count = b.patternCount[colour][Five];
    if (count == 0) return 0;
    ScoredMove p{0, 0, 0};
    b.findAnyFivePoint(colour, p);
    if (p.x == 0) return 0;
    at = p;
    // One cell may complete several lines; it is still one point to block.
    int directions = 0;
    for (int d = 0; d < kDirections; ++d)
        directions += b.cells[p.y][p.x].pattern(colour, d) == Five ? 1 : 0;
    if (directions != count) return 2;
    return b.barred(colour == BLACK ? WHITE : BLACK, p.x, p.y) ? 2 : 1;
}

// The attacker (side to move) plays fours, and with `threes` also open threes, until one
// wins within `movesLeft` attacking moves: returns the plies to its five, or 0. A five
// point of the defender is blocked (by fours alone only when the block makes a four),
// and two of them end the attack.
int ProSearch::threatAttack(bool threes, int movesLeft, ScoredMove* firstMove) {
    Position& b = *pos;
    if (threatSearchEnds()) return 0;
    const int me = b.who;
    if (b.patternCount[me][Five] > 0) return 1;
    ScoredMove block{0, 0, 0};
    const int theirFives = fivePoints(b.opp, block);
    if (theirFives >= 2) return 0;
    if (theirFives == 1) {
        const Cell& cell = b.cells[block.y][block.x];
        if (threes ? movesLeft <= 0 : !cell.hasPattern(me, Sleep4) && !cell.hasPattern(me, Live4))
            return 0;
        b.makeMove(block.x, block.y);
        const int r = threatDefend(threes, movesLeft - 1);
        b.unmakeMove(block.x, block.y);
        if (r && firstMove) *firstMove = block;
        return r ? r + 1 : 0;
    }
    if (b.hasOpenFour(me)) {
        if (firstMove) b.findPatternCell(me, Live4, *firstMove);
        return 3;
    }
    if (movesLeft <= 0 || (!threes && b.patternCount[me][Sleep4] == 0)) return 0;
    uint64_t* failures = threes ? vctFailures : vcfFailures;
    uint64_t& failure = failures[b.hashKey & (kFailureSlots - 1)];
    if ((failure & ~kMovesMask) == (b.hashKey & ~kMovesMask) &&
        int(failure & kMovesMask) >= movesLeft)
        return 0;

    // The cells where the attacker makes a four, or with threes also an open three, the
    // strongest first.
    MoveListOf<64> attacks;
    if (threes)
        collectThreatCells<true>(b, me, kNoThreshold, attacks);
    else
        collectThreatCells<false>(b, me, kNoThreshold, attacks);
    sortMoves(attacks.moves, attacks.size());
    const int tried = threes ? std::min(attacks.size(), kThreatsTried) : attacks.size();
    for (int i = 0; i < tried; ++i) {
        const ScoredMove m = attacks.moves[i];
        b.makeMove(m.x, m.y);
        const int r = threatDefend(threes, movesLeft - 1);
        b.unmakeMove(m.x, m.y);
        if (clock.stopped() || vcfNodes > vcfLimit) return 0;
        if (r) {
            if (firstMove) *firstMove = m;
            return r + 1;
        }
    }
    failure = (b.hashKey & ~kMovesMask) | uint64_t(movesLeft);
    return 0;
}

// The defender (side to move) answers the attacker's last four or, with `threes`, open
// three: a four is blocked; a three is met by every cell where the attacker would make a
// four, and by the defender's own fours. Returns the plies to the attacker's five when
// nothing holds, else 0.
int ProSearch::threatDefend(bool threes, int attacks) {
    Position& b = *pos;
    ++vcfNodes;
    const int me = b.who;
    const int attacker = b.opp;
    if (b.patternCount[me][Five] > 0) return 0;
    ScoredMove block{0, 0, 0};
    const int fives = fivePoints(attacker, block);
    if (fives >= 2) return 2;
    if (fives == 1) {
        b.makeMove(block.x, block.y);
        const int r = threatAttack(threes, attacks, nullptr);
        b.unmakeMove(block.x, block.y);
        return r ? r + 1 : 0;
    }
    if (!threes || !b.hasOpenFour(attacker) || b.hasOpenFour(me)) return 0;
    ScoredMove answers[kMaxSize * kMaxSize];
    int count = 0;
    for (int y = b.yMin; y < b.yMax; ++y) {
        for (int x = b.xMin; x < b.xMax; ++x) {
            const Cell& cell = b.cells[y][x];
            if (cell.state != EMPTY || cell.neighbours == 0) continue;
            if ((cell.hasPattern(attacker, Live4) || cell.hasPattern(attacker, Sleep4) ||
                 cell.hasPattern(me, Sleep4)) &&
                !b.barred(me, x, y))
                answers[count++] = {int16_t(x), int16_t(y), 0};
        }
    }
    int longest = 0;
    for (int i = 0; i < count; ++i) {
        b.makeMove(answers[i].x, answers[i].y);
        const int r = threatAttack(true, attacks, nullptr);
        b.unmakeMove(answers[i].x, answers[i].y);
        if (r == 0) return 0;
        longest = std::max(longest, r);
    }
    return longest + 1;
}

// The quick win by fours asked at every node: each four of the side to move that is more
// than a lone four, strongest first, followed by the forced blocks and the fours along
// the lines of the latest one. The side to move has a four to make and no five to make
// or to stop. The plies to the five from the root, or 0.
int ProSearch::quickVcf() {
    Position& b = *pos;
    MoveListOf<64> fours;
    visitFourCells(b, b.who, [&](int x, int y, const Cell& cell) {
        const int score = fixedCellScore[cellIndex(cell.codeBytes(b.who))];
        if (score > kWeakFourScore && fours.last + 1 < fours.capacity && !b.barred(b.who, x, y))
            fours.push({int16_t(x), int16_t(y), score});
    });
    sortMoves(fours.moves, fours.size());
    const int e = probes->firstWinningAttack(fours.moves, fours.size(), kNoThreshold,
                                             [this] { return probes->vcfDefend(); });
    return e > 0 ? kWin - b.ply - e : 0;
}

int ProSearch::rootVcf(ScoredMove& firstMove) {
    if (fivePoints(pos->who, firstMove) > 0) return 1;
    if (pos->patternCount[pos->who][Sleep4] == 0 && pos->patternCount[pos->who][Live4] == 0)
        return 0;
    constexpr int kRootFours = 20;
    constexpr int64_t kRootVcfBudget = 200000;
    vcfLimit = vcfNodes + kRootVcfBudget;
    return threatAttack(false, kRootFours, &firstMove);
}

}  // namespace korvane
