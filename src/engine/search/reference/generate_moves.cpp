/*
 * Builds the move list for a node. Forced cases come first: making a five, blocking one, or
 * playing an open four. Otherwise it scores the empty cells that have neighbours from both sides'
 * cell scores, promotes the move stored in the transposition slot, sorts, and keeps a number of
 * moves that shrinks with ply. The first move's score tells expand when a node is already decided.
 */
#include <algorithm>

#include "engine/board/sort_moves.h"
#include "engine/eval/cell_score.h"
#include "engine/search/reference/ai.h"

namespace korvane {

namespace {

constexpr int kHashMoveScore = 2000;
constexpr int kOpenFourDefence = 800;
constexpr int kFourDefenceBonus = 200;

int32_t wrapped(int64_t score) {
    return int32_t(score);
}

// Number of moves kept after sorting at this ply: 2 (32 - ply) + 1, at least one.
int widthAt(int ply) {
    // For example, ply 0 keeps 65 moves, ply 10 keeps 45, and ply 32 or deeper keeps 1.
    return std::max(0, 2 * (32 - ply)) + 1;
}

}  // namespace

void AI::generateMoves(MoveList& list) const {
    list.last = -1;
    const int me = who;
    const int you = opp;
    // Forced one-move lists: a five point to make or to block.
    auto forced = [&](int player, int score) {
        ScoredMove m{0, 0, score};
        findAnyFivePoint(player, m);
        if (m.x != 0) list.push(m);
    };
    if (patternCount[me][Five] != 0) return forced(me, kWin);
    // With two or more opponent five points a single block cannot hold, so the score -kWin marks
    // the node lost; with one, the block gets score 0.
    if (patternCount[you][Five] != 0) return forced(you, patternCount[you][Five] >= 2 ? -kWin : 0);
    if (patternCount[me][Live4] != 0) {
        ScoredMove m{0, 0, kWin};
        findPatternCell(me, Live4, m);
        if (m.x != 0) list.push(m);
        return;
    }

    ScoredMove candidates[kMaxCells];
    int count = 0;
    // Against an open four, only cells on it (score 800), cells on the opponent's fours (+200), or
    // cells making an own four are kept.
    const bool defence = patternCount[you][Live4] != 0;
    for (int y = yMin; y < yMax; ++y) {
        for (int x = xMin; x < xMax; ++x) {
            const Cell& cell = cells[y][x];
            if (cell.state != EMPTY || cell.neighbours == 0) continue;
            const int64_t mine = cellScore[cellIndex(cell.codeBytes(me))];
            const int64_t theirs = cellScore[cellIndex(cell.codeBytes(you))];
            // The side to move's own patterns count double against the opponent's.
            int32_t score = wrapped(theirs + 2 * mine);
            if (defence) {
                if (cell.hasPattern(you, Live4))
                    score = kOpenFourDefence;
                else if (cell.hasPattern(you, Sleep4))
                    score = wrapped(int64_t(score) + kFourDefenceBonus);
                else if (!cell.hasPattern(me, Sleep4))
                    continue;
            } else if (score == 0) {
                continue;
            }
            candidates[count++] = {int16_t(x), int16_t(y), score};
        }
    }

    const HashEntry& slot = hashSlot();
    // moveX 0 means the slot holds no move; the stored move gets score 2000 only if it is among
    // the candidates.
    if (slot.key == tableKey() && slot.moveX != 0) {
        for (int i = 0; i < count; ++i) {
            if (candidates[i].x == slot.moveX && candidates[i].y == slot.moveY) {
                candidates[i].score = kHashMoveScore;
                break;
            }
        }
    }
    sortMoves(candidates, count);
    count = std::min(count, widthAt(ply));
    std::copy(candidates, candidates + count, list.moves);
    list.last = count - 1;

    // If no cell qualifies, findPatternCell with None supplies one move when it finds a cell.
    if (list.last < 0) {
        ScoredMove m{0, 0, 0};
        findPatternCell(me, None, m);
        if (m.x != 0) list.push(m);
    }
}

}  // namespace korvane
