/*
 * Finds a win by continuous fours. vcfProbe scans the whole board for strong fours at the root.
 * vcfAttack then tries only fours on lines through the attacker's previous stone, and vcfDefend
 * answers each four by blocking its five point, so attack and forced block alternate until a five,
 * an open four or a failure. Results count steps to the win, and threatScore turns them into
 * ply-dependent scores. Each node counts in vcfNodes and polls the clock, and time running out
 * ends the search with 0.
 */
#include "engine/board/sort_moves.h"
#include "engine/eval/cell_score.h"
#include "engine/search/threat_search.h"

namespace korvane {

// A win in r = 3 steps at ply 10 scores kWin - 13, so nearer wins score higher; a loss r = -2 at
// ply 10 scores 12 - kWin, so later losses score higher.
int ThreatSearch::threatScore(int r) const {
    if (r > 0) return kWin - position.ply - r;
    if (r < 0) return position.ply - r - kWin;
    return 0;
}

template <bool kThrees>
void collectThreatCells(const Position& b, int colour, int minScore, MoveListOf<64>& list) {
    list.last = -1;
    for (int y = b.yMin; y < b.yMax; ++y) {
        for (int x = b.xMin; x < b.xMax; ++x) {
            const Cell& cell = b.cells[y][x];
            if (cell.state != EMPTY || cell.neighbours == 0) continue;
            if (!cell.hasPattern(colour, Sleep4) &&
                !(kThrees && (cell.hasPattern(colour, Live3b) || cell.hasPattern(colour, Live3l))))
                continue;
            const int score = fixedCellScore[cellIndex(cell.codeBytes(colour))];
            if (score < minScore || b.barred(colour, x, y)) continue;
            // A full list drops the rest of the scan, so cells in later rows are never seen.
            if (list.last + 1 == list.capacity) return;  // further cells are left out
            list.push({int16_t(x), int16_t(y), score});
        }
    }
}

template void collectThreatCells<false>(const Position&, int, int, MoveListOf<64>&);
template void collectThreatCells<true>(const Position&, int, int, MoveListOf<64>&);

int ThreatSearch::vcfProbe() {
    const Position& b = position;
    const int32_t* mine = b.patternCount[b.who];
    if (mine[Five] > 0) return kWin - b.ply;
    if (b.patternCount[b.opp][Five] > 0) return threatScore(vcfAttack());
    if (b.hasOpenFour(b.who)) return kWin - 1 - b.ply;
    if (mine[Sleep4] == 0) return 0;
    MoveListOf<64> fours;
    // Keeps only fours scoring above kWeakFourScore, the same cutoff the deeper attacks apply;
    // after sorting, kNoThreshold lets every kept four be tried.
    collectThreatCells<false>(b, b.who, kWeakFourScore + 1, fours);
    sortMoves(fours.moves, fours.size());
    const int e =
        firstWinningAttack(fours.moves, fours.size(), kNoThreshold, [this] { return vcfDefend(); });
    return e > 0 ? kWin - b.ply - e : 0;
}

int ThreatSearch::vcfAttack() {
    ++vcfNodes;
    const Position& b = position;
    const int32_t* mine = b.patternCount[b.who];
    if (mine[Five] > 0) return 1;
    if (clock.check(vcfAttackClock, period)) return 0;
    if (b.patternCount[b.opp][Five] > 0) return blockFiveThen([this] { return vcfAttack(); });
    if (b.hasOpenFour(b.who)) return 1;
    if (mine[Sleep4] == 0) return 0;
    LineMoveList fours;
    b.collectLineMoves(b.who, Sleep4, b.history.last - 1, fours);
    const int e = firstWinningAttack(fours.moves, fours.size(), kWeakFourScore,
                                     [this] { return vcfDefend(); });
    return e > 0 ? e + 1 : 0;
}

int ThreatSearch::vcfDefend() {
    ++vcfNodes;
    const Position& b = position;
    if (b.patternCount[b.who][Five] > 0) return 1;
    if (clock.check(vcfDefendClock, period)) return 0;
    if (b.patternCount[b.opp][Five] == 0) return b.hasOpenFour(b.who) ? 1 : 0;
    return blockFiveThen([this] { return vcfAttack(); });
}

}  // namespace korvane
