#include <algorithm>
#include <bit>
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
    updateLines(x, y, delta);
    if (learned.tables) refreshLearned(x, y);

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
    updateLines(x, y, delta);
    if (learned.tables) restoreLearned(x, y);

    --history.last;
    --ply;
    std::swap(who, opp);
    checkConsistency();
}

namespace {

// Refreshes cell (x, y) + K steps along direction D, given the 17-cell segment of the
// line centred on (x, y): cell K sits at bits 2 (8 + K), so every shift is a constant.
// Branch-free: the table is read for every cell and a select keeps the codes of
// occupied and wall cells.
template <int D, int K>
inline void refreshCell(Cell* centre, uint64_t segment, PatternDelta& delta) {
    constexpr int at = 2 * (8 + K);
    constexpr int stride = kDy[D] * kGrid + kDx[D];
    Cell& e = centre[K * stride];
    const bool empty = ((segment >> at) & 3) == EMPTY;
    const uint32_t key =
        uint32_t(((segment >> (at - 8)) & 0x00FF) | ((segment >> (at - 6)) & 0xFF00));
    const uint8_t fresh = patternPair[key];
    const uint8_t old = e.patterns[D];
    const uint8_t now = empty ? fresh : old;
    e.patterns[D] = now;
    delta.replace(old, now);
}

// The 17 cells of a line word centred on the cell at `position`, two bits each; cells
// before the start of the line read as wall.
inline uint64_t lineSegment(uint64_t word, int position) {
    return position >= 8
               ? word >> (2 * position - 16)
               : (word << (16 - 2 * position)) | ((uint64_t(1) << (16 - 2 * position)) - 1);
}

template <int D>
inline void refreshLine(Cell* centre, uint64_t word, int position, PatternDelta& delta) {
    const uint64_t segment = lineSegment(word, position);
    refreshCell<D, -4>(centre, segment, delta);
    refreshCell<D, -3>(centre, segment, delta);
    refreshCell<D, -2>(centre, segment, delta);
    refreshCell<D, -1>(centre, segment, delta);
    refreshCell<D, 1>(centre, segment, delta);
    refreshCell<D, 2>(centre, segment, delta);
    refreshCell<D, 3>(centre, segment, delta);
    refreshCell<D, 4>(centre, segment, delta);
}

}  // namespace

// Refreshes, in each direction, the codes of the empty cells up to four steps away from
// (x, y). Each line word is read once for all eight cells of its line.
void Position::updateLines(int x, int y, PatternDelta delta) {
    Cell* centre = &cells[y][x];
    refreshLine<0>(centre, rowBits[y], x, delta);
    refreshLine<1>(centre, colBits[x], y, delta);
    refreshLine<2>(centre, diagBits[y - x + kGrid - 1], x, delta);
    refreshLine<3>(centre, antiBits[x + y], x, delta);
    delta.applyTo(patternCount);
}

namespace {

// Calls visit(k, key) for each empty cell k = -4..-1, 1..4 steps along the 17-cell
// segment of a line centred on a stone, in order, with its line key. Only the empty cells:
// an occupied cell keeps the record it had when its stone was placed.
template <typename Visit>
inline void forEachEmptyLineCell(uint64_t segment, Visit visit) {
    // Bit 2 i for each empty cell i of the segment, cells 4..7 and 9..12 (k = i - 8).
    constexpr uint64_t kAround = 0x55ull << 8 | 0x55ull << 18;
    for (uint64_t empty = ~(segment | segment >> 1) & kAround; empty != 0; empty &= empty - 1) {
        const int at = std::countr_zero(empty);
        visit(at / 2 - 8,
              uint32_t(((segment >> (at - 8)) & 0x00FF) | ((segment >> (at - 6)) & 0xFF00)));
    }
}

// What a pass over the lines of a new stone reads and writes for the learned sums, kept
// apart from the Position so that it stays in registers.
struct LearnedPass {
    const LineShapeTable* shapes;
    const uint16_t* classOf;
    const LearnedLanes* entries;
    LearnedCell* centre;
    const Cell* cellCentre;
    LearnedCell* saved;
    LearnedLanes sums[2];

    // Refreshes the records of the empty cells of line D after saving them. A cell
    // leaves the sums with its old classes if it was near the stones (the cells up to
    // three steps away have just gained the stone as a neighbour) and enters them with
    // its new ones if it is.
    template <int D>
    void refreshLine(uint64_t segment) {
        constexpr int stride = kDy[D] * kGrid + kDx[D];
        forEachEmptyLineCell(segment, [&](int k, uint32_t key) {
            LearnedCell& record = centre[k * stride];
            const LearnedCell old = record;
            *saved++ = old;
            const int neighbours = cellCentre[k * stride].neighbours;
            const uint64_t wasCounted = -uint64_t(neighbours > (k >= -3 && k <= 3));
            const uint64_t counted = -uint64_t(neighbours > 0);
            LearnedCell now;
            now.shapes = (old.shapes & ~(uint64_t(0xFF) << 16 * D)) | uint64_t(shapes->pair[key])
                                                                          << 16 * D;
            classify(classOf, now);
            record = now;
            for (int c = 0; c < 2; ++c)
                sums[c] +=
                    (entries[now.classes[c]] & counted) - (entries[old.classes[c]] & wasCounted);
        });
    }
};

template <int D>
inline void restoreLine(LearnedCell* centre, uint64_t segment, const LearnedCell*& saved) {
    constexpr int stride = kDy[D] * kGrid + kDx[D];
    forEachEmptyLineCell(segment, [&](int k, uint32_t) { centre[k * stride] = *saved++; });
}

}  // namespace

void Position::refreshLearned(int x, int y) {
    LearnedUndo& undo = learned.undo[history.last + 1];
    undo.sums[0] = learned.sums[0];
    undo.sums[1] = learned.sums[1];
    LearnedPass pass{learned.shapes,
                     learned.classOf,
                     learned.entries.get(),
                     &learned.cells[y][x],
                     &cells[y][x],
                     undo.cells,
                     {learned.sums[0], learned.sums[1]}};
    // The stone's own cell leaves the sums.
    const uint64_t counted = -uint64_t(cells[y][x].neighbours > 0);
    for (int c = 0; c < 2; ++c) pass.sums[c] -= pass.entries[pass.centre->classes[c]] & counted;
    pass.refreshLine<0>(lineSegment(rowBits[y], x));
    pass.refreshLine<1>(lineSegment(colBits[x], y));
    pass.refreshLine<2>(lineSegment(diagBits[y - x + kGrid - 1], x));
    pass.refreshLine<3>(lineSegment(antiBits[x + y], x));
    learned.sums[0] = pass.sums[0];
    learned.sums[1] = pass.sums[1];
}

void Position::restoreLearned(int x, int y) {
    const LearnedUndo& undo = learned.undo[history.last];
    LearnedCell* centre = &learned.cells[y][x];
    const LearnedCell* saved = undo.cells;
    restoreLine<0>(centre, lineSegment(rowBits[y], x), saved);
    restoreLine<1>(centre, lineSegment(colBits[x], y), saved);
    restoreLine<2>(centre, lineSegment(diagBits[y - x + kGrid - 1], x), saved);
    restoreLine<3>(centre, lineSegment(antiBits[x + y], x), saved);
    learned.sums[0] = undo.sums[0];
    learned.sums[1] = undo.sums[1];
}

}  // namespace korvane
