/*
 * Position queries that find candidate cells: the first free cell, the first cell with a pattern
 * in the search window, a five-making cell near a recent stone, and sorted moves on the lines
 * through a stone.
 */
#include "engine/board/position.h"
#include "engine/board/sort_moves.h"
#include "engine/eval/cell_score.h"

namespace korvane {

ScoredMove Position::firstFreeCell() const {
    for (int y = kBorder; y < limit; ++y)
        for (int x = kBorder; x < limit; ++x)
            if (cells[y][x].state == EMPTY && !barred(who, x, y))
                return {int16_t(x), int16_t(y), 0};
    // Reached only when no cell is both free and allowed.
    return {kBorder, kBorder, 0};  // a full board has no move to give
}

void Position::findPatternCell(int player, int key, ScoredMove& out) const {
    for (int y = yMin; y < yMax; ++y) {
        for (int x = xMin; x < xMax; ++x) {
            const Cell& cell = cells[y][x];
            // Cells with no neighbours are skipped, and `out` is left untouched when nothing
            // matches.
            if (cell.state == EMPTY && cell.neighbours != 0 && cell.hasPattern(player, key) &&
                !barred(player, x, y)) {
                out.x = int16_t(x);
                out.y = int16_t(y);
                return;
            }
        }
    }
}

namespace {

// Calls visit(x, y, cell) for the cells at offsets -4..4 on the four lines through
// `stone`, directions in order, until it returns true.
template <typename Visit>
void visitLineCells(const Cell (&cells)[kGrid][kGrid], ScoredMove stone, Visit visit) {
    for (int d = 0; d < kDirections; ++d) {
        for (int k = -4; k <= 4; ++k) {
            const int x = stone.x + k * kDx[d];
            const int y = stone.y + k * kDy[d];
            if (visit(x, y, cells[y][x])) return;
        }
    }
}

}  // namespace

void Position::findFivePoint(int player, int historyIndex, ScoredMove& out) const {
    visitLineCells(cells, history.moves[historyIndex], [&](int x, int y, const Cell& cell) {
        if (cell.state != EMPTY || !cell.hasPattern(player, Five)) return false;
        out.x = int16_t(x);
        out.y = int16_t(y);
        return true;
    });
}

void Position::findAnyFivePoint(int player, ScoredMove& out) const {
    // Picks the player's latest stone: the last move when `player` is `opp`, otherwise the move
    // before it.
    const int latest = history.last - (player == opp ? 0 : 1);
    if (latest >= 0) findFivePoint(player, latest, out);
    // An `out.x` of 0 means nothing was found, so `out` must come in with x at 0. The whole window
    // is then scanned.
    if (out.x == 0) findPatternCell(player, Five, out);
}

void Position::collectLineMoves(int player, int key, int historyIndex, LineMoveList& list) const {
    list.last = -1;
    visitLineCells(cells, history.moves[historyIndex], [&](int x, int y, const Cell& cell) {
        if (cell.state == EMPTY && cell.hasPattern(player, key) && !barred(who, x, y)) {
            // Each move is scored from the side to move's code bytes, and that score orders the
            // list.
            list.push({int16_t(x), int16_t(y), fixedCellScore[cellIndex(cell.codeBytes(who))]});
        }
        return false;
    });
    // Equal scores keep their visiting order: directions in order, then offsets -4 to 4.
    sortMoves(list.moves, list.size());
}

}  // namespace korvane
