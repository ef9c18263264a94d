#include <algorithm>
#include <cassert>

#include "engine/board/pattern_table.h"
#include "engine/board/position.h"
#include "engine/board/zobrist.h"

namespace korvane {

namespace {

constexpr int16_t packBox(int low, int high) {
    return int16_t(low << 8 | high);
}

}  // namespace

Position::Position() {
    makeZobristKeys(zobrist);
    clearPosition();
}

void Position::clearPosition() {
    reset();
    xMin = yMin = 28;
    xMax = yMax = 4;
    history.last = -1;
    boxHistory.last = -1;
    hashKey = 0;
    who = BLACK;
    opp = WHITE;
    if (learned.tables) recomputeLearned();
}

void Position::replayStones() {
    const HistoryList stones = history;
    const int32_t savedPly = ply;
    clearPosition();
    for (int i = 0; i <= stones.last; ++i) makeMove(stones.moves[i].x, stones.moves[i].y);
    ply = savedPly;
}

void Position::addNeighbours(int x, int y, int step) {
    for (int d = 0; d < kDirections; ++d) {
        for (int k = 1; k <= 3; ++k) {
            cells[y + k * kDy[d]][x + k * kDx[d]].neighbours += step;
            cells[y - k * kDy[d]][x - k * kDx[d]].neighbours += step;
        }
    }
}

void Position::makeMove(int x, int y) {
    assert(isFree(x, y) && history.last + 1 < HistoryList::capacity);
    boxHistory.push({packBox(xMin, xMax), packBox(yMin, yMax), 0});
    xMin = std::max(kBorder, std::min(xMin, x - 3));
    yMin = std::max(kBorder, std::min(yMin, y - 3));
    xMax = std::min(limit, std::max(xMax, x + 4));
    yMax = std::min(limit, std::max(yMax, y + 4));
    hashKey ^= zobrist[who][y][x];

    const uint64_t code = uint64_t(who);
    rowBits[y] |= code << 2 * x;
    colBits[x] |= code << 2 * y;
    diagBits[y - x + kGrid - 1] |= code << 2 * x;
    antiBits[x + y] |= code << 2 * x;
    addNeighbours(x, y, 1);

    // An occupied cell no longer counts; its codes stay as they were for unmakeMove.
    Cell& cell = cells[y][x];
    PatternDelta delta;
    for (int d = 0; d < kDirections; ++d) delta.remove(cell.patterns[d]);
    cell.state = uint8_t(who);
    if (learned.tables) {
        LearnedDelta learnedDelta;
        learnedDelta.leave(learned, learned.cells[y][x], cell.neighbours > 0);
        updateLines<true>(x, y, 1, delta, learnedDelta);
    } else {
        updateLines<false>(x, y, 1, delta, {});
    }

    history.push({int16_t(x), int16_t(y), 0});
    ++ply;
    std::swap(who, opp);
    maxPly = std::max(maxPly, ply);
    checkConsistency();
}

void Position::unmakeMove(int x, int y) {
    assert(history.last >= 0 && history.moves[history.last].x == x &&
           history.moves[history.last].y == y);
    ScoredMove box = boxHistory.pop();
    xMin = box.x >> 8;
    xMax = box.x & 0xFF;
    yMin = box.y >> 8;
    yMax = box.y & 0xFF;
    hashKey ^= zobrist[opp][y][x];

    rowBits[y] &= ~(uint64_t(3) << 2 * x);
    colBits[x] &= ~(uint64_t(3) << 2 * y);
    diagBits[y - x + kGrid - 1] &= ~(uint64_t(3) << 2 * x);
    antiBits[x + y] &= ~(uint64_t(3) << 2 * x);
    addNeighbours(x, y, -1);

    // The lines around the cell are as they were when the stone was placed, so its
    // kept codes are still right and count again.
    Cell& cell = cells[y][x];
    cell.state = EMPTY;
    PatternDelta delta;
    for (int d = 0; d < kDirections; ++d) delta.add(cell.patterns[d]);
    if (learned.tables) {
        LearnedDelta learnedDelta;
        learnedDelta.enter(learned, learned.cells[y][x], cell.neighbours > 0);
        updateLines<true>(x, y, -1, delta, learnedDelta);
    } else {
        updateLines<false>(x, y, -1, delta, {});
    }

    --history.last;
    --ply;
    std::swap(who, opp);
    checkConsistency();
}

namespace {

// The 16-bit line key of the cell K steps along the 17-cell segment centred on the
// stone: cell K sits at bits 2 (8 + K).
template <int K>
inline uint32_t segmentKey(uint64_t segment) {
    constexpr int at = 2 * (8 + K);
    return uint32_t(((segment >> (at - 8)) & 0x00FF) | ((segment >> (at - 6)) & 0xFF00));
}

template <int D, int K>
inline constexpr int kStride = K*(kDy[D] * kGrid + kDx[D]);

// Refreshes cell (x, y) + K steps along direction D, given the 17-cell segment of the
// line centred on (x, y), so that every shift is a constant. Branch-free: the table is
// read for every cell and a select keeps the codes of occupied and wall cells.
template <int D, int K>
inline void refreshCell(Cell* centre, uint64_t segment, PatternDelta& delta) {
    Cell& e = centre[kStride<D, K>];
    const bool empty = ((segment >> 2 * (8 + K)) & 3) == EMPTY;
    const uint8_t fresh = patternPair[segmentKey<K>(segment)];
    const uint8_t old = e.patterns[D];
    const uint8_t now = empty ? fresh : old;
    e.patterns[D] = now;
    delta.replace(old, now);
}

// What a pass over the lines of a stone needs for the learned sums.
struct LearnedPass {
    LearnedSums& sums;
    LearnedCell* centre;
    const Cell* cellCentre;
    // +1 when the stone is placed, -1 when it is taken back.
    int step;
    LearnedDelta& delta;
};

// Refreshes the learned record of cell (x, y) + K steps along D, every cell alike; the
// sums count it before and after while it is empty and near the stones (the cells up
// to three steps away have just gained or lost the stone as a neighbour).
template <int D, int K>
inline void refreshLearned(const LearnedPass& pass, uint64_t segment) {
    LearnedCell& l = pass.centre[kStride<D, K>];
    const Cell& e = pass.cellCentre[kStride<D, K>];
    const bool empty = ((segment >> 2 * (8 + K)) & 3) == EMPTY;
    const int before = e.neighbours - (K >= -3 && K <= 3 ? pass.step : 0);
    pass.delta.leave(pass.sums, l, empty && before > 0);
    l.shapes[D] = pass.sums.shapes->pair[segmentKey<K>(segment)];
    pass.sums.classify(l);
    pass.delta.enter(pass.sums, l, empty && e.neighbours > 0);
}

template <int D, bool kLearned, int... Ks>
inline void refreshCells(Cell* centre, uint64_t segment, PatternDelta& delta,
                         const LearnedPass& pass) {
    (refreshCell<D, Ks>(centre, segment, delta), ...);
    if constexpr (kLearned) (refreshLearned<D, Ks>(pass, segment), ...);
}

template <int D, bool kLearned>
inline void refreshLine(Cell* centre, uint64_t word, int position, PatternDelta& delta,
                        const LearnedPass& pass) {
    // Cells before the start of the line read as wall.
    const uint64_t segment =
        position >= 8 ? word >> (2 * position - 16)
                      : (word << (16 - 2 * position)) | ((uint64_t(1) << (16 - 2 * position)) - 1);
    refreshCells<D, kLearned, -4, -3, -2, -1, 1, 2, 3, 4>(centre, segment, delta, pass);
}

}  // namespace

// Refreshes, in each direction, the codes of the empty cells up to four steps away from
// (x, y), and with kLearned the learned records of all those cells and the sums. Each
// line word is read once for all eight cells of its line.
template <bool kLearned>
void Position::updateLines(int x, int y, int step, PatternDelta delta, LearnedDelta learnedDelta) {
    Cell* centre = &cells[y][x];
    const LearnedPass pass{learned, &learned.cells[y][x], centre, step, learnedDelta};
    refreshLine<0, kLearned>(centre, rowBits[y], x, delta, pass);
    refreshLine<1, kLearned>(centre, colBits[x], y, delta, pass);
    refreshLine<2, kLearned>(centre, diagBits[y - x + kGrid - 1], x, delta, pass);
    refreshLine<3, kLearned>(centre, antiBits[x + y], x, delta, pass);
    delta.applyTo(patternCount);
    if (kLearned) learnedDelta.applyTo(learned);
}

}  // namespace korvane
