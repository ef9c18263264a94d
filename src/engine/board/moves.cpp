#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>
#include <utility>

#include "engine/board/pattern_table.h"
#include "engine/board/position.h"
#include "engine/board/zobrist.h"

namespace korvane {

namespace {

constexpr int16_t packBox(int low, int high) {
    return int16_t(low << 8 | high);
}

}  // namespace

Position::Position() : saved(std::make_unique<SavedCodes[]>(HistoryList::capacity)) {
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
    SavedCodes& codes = saved[history.last + 1];
    std::memcpy(codes.patternCount, patternCount[1], sizeof(codes.patternCount));
    if (learned.tables)
        refreshLearned(x, y, delta, codes);
    else
        updateLines(x, y, delta, codes);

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

    // The codes and counts as makeMove found them: the cell's own codes were kept.
    cells[y][x].state = EMPTY;
    restoreLines(x, y);
    if (learned.tables) restoreLearned(x, y);

    --history.last;
    --ply;
    std::swap(who, opp);
    checkConsistency();
}

namespace {

// The line key of the cell K steps along a 17-cell segment centred on a stone: cell K
// sits at bits 2 (8 + K), so every shift is a constant.
template <int K>
inline uint32_t segmentKey(uint64_t segment) {
    constexpr int at = 2 * (8 + K);
    return uint32_t(((segment >> (at - 8)) & 0x00FF) | ((segment >> (at - 6)) & 0xFF00));
}
template <int K>
inline bool segmentEmpty(uint64_t segment) {
    return ((segment >> 2 * (8 + K)) & 3) == EMPTY;
}
// The cell K steps along D: its offset in a grid-shaped array and its slot in the saved
// codes and learned records.
template <int D, int K>
inline constexpr int kStep = K*(kDy[D] * kGrid + kDx[D]);
template <int D, int K>
inline constexpr int kSlot = 8 * D + (K < 0 ? K + 4 : K + 3);

// Calls f.operator()<D, K>() for the cells up to four steps from a stone along each
// direction D, in the order of their slots.
template <int Slot>
inline constexpr int kSlotLine = Slot / 8;
template <int Slot>
inline constexpr int kSlotStep = Slot % 8 < 4 ? Slot % 8 - 4 : Slot % 8 - 3;
template <class F, int... Slots>
inline void eachSlot(F&& f, std::integer_sequence<int, Slots...>) {
    (f.template operator()<kSlotLine<Slots>, kSlotStep<Slots>>(), ...);
}
template <class F>
inline void eachSlot(F&& f) {
    eachSlot(f, std::make_integer_sequence<int, kLineCells>());
}

// Saves the codes of cell `e`, K steps along D from a stone, then refreshes its code
// along D, `fresh` from the table. Branch-free: the table is read for every cell and a
// select keeps the codes of occupied and wall cells.
template <int D, int K>
inline void refreshCode(Cell& e, bool empty, uint8_t fresh, PatternDelta& delta,
                        SavedCodes& saved) {
    std::memcpy(&saved.codes[kSlot<D, K>], e.patterns, sizeof(uint32_t));
    const uint8_t old = e.patterns[D];
    const uint8_t now = empty ? fresh : old;
    e.patterns[D] = now;
    delta.replace(old, now);
}
// Saves, then refreshes the code of cell (x, y) + K steps along direction D, given the
// 17-cell segment of the line centred on (x, y).
template <int D, int K>
inline void refreshCell(Cell* centre, uint64_t segment, PatternDelta& delta, SavedCodes& saved) {
    refreshCode<D, K>(centre[kStep<D, K>], segmentEmpty<K>(segment),
                      patternPair[segmentKey<K>(segment)], delta, saved);
}

// The 17 cells of a line word centred on the cell at `position`, two bits each; cells
// before the start of the line read as wall.
inline uint64_t lineSegment(uint64_t word, int position) {
    return position >= 8
               ? word >> (2 * position - 16)
               : (word << (16 - 2 * position)) | ((uint64_t(1) << (16 - 2 * position)) - 1);
}
// The segments of the four lines through (x, y): each line word is read once for all
// eight cells of its line.
inline std::array<uint64_t, kDirections> lineSegments(const Board& b, int x, int y) {
    return {lineSegment(b.rowBits[y], x), lineSegment(b.colBits[x], y),
            lineSegment(b.diagBits[y - x + kGrid - 1], x), lineSegment(b.antiBits[x + y], x)};
}

}  // namespace

// Refreshes, in each direction, the codes of the empty cells up to four steps away from
// (x, y).
void Position::updateLines(int x, int y, PatternDelta delta, SavedCodes& codes) {
    Cell* centre = &cells[y][x];
    const std::array<uint64_t, kDirections> segments = lineSegments(*this, x, y);
    eachSlot([&]<int D, int K>() { refreshCell<D, K>(centre, segments[D], delta, codes); });
    delta.applyTo(patternCount);
}

void Position::restoreLines(int x, int y) {
    const SavedCodes& codes = saved[history.last];
    Cell* centre = &cells[y][x];
    eachSlot([&]<int D, int K>() {
        std::memcpy(centre[kStep<D, K>].patterns, &codes.codes[kSlot<D, K>], sizeof(uint32_t));
    });
    std::memcpy(patternCount[1], codes.patternCount, sizeof(codes.patternCount));
}

namespace {

// All ones when a cell is counted in the learned sums (empty and near the stones), else
// zero: a mask, not a branch, as whether a cell is counted follows no pattern the
// processor could predict.
inline LearnedLanes countedMask(bool counted) {
    const uint64_t mask = -uint64_t(counted);
    return LearnedLanes{mask, mask};
}

// What a pass over the lines of a new stone reads and writes with tables attached, kept
// apart from the Position so that it stays in registers: the cells' pattern codes and
// learned records, both from one read of the combined table.
struct LearnedPass {
    const uint16_t* lines;
    const uint16_t* classOf;
    const LearnedLanes* entries;
    LearnedCell* centre;
    Cell* cellCentre;
    LearnedUndo& undo;
    SavedCodes& codes;
    LearnedLanes sums[2];
    PatternDelta delta;

    // Refreshes the codes and the record of the cell K steps along D after saving them,
    // every record alike (the codes of occupied cells stay). The sums count the cell
    // before and after while it is empty and near the stones (the cells up to three
    // steps away have just gained the stone as a neighbour).
    template <int D, int K>
    void refresh(uint64_t segment) {
        Cell& e = cellCentre[kStep<D, K>];
        LearnedCell& record = centre[kStep<D, K>];
        const LearnedCell old = record;
        undo.cells[kSlot<D, K>] = old;
        const bool empty = segmentEmpty<K>(segment);
        const uint16_t both = lines[segmentKey<K>(segment)];
        refreshCode<D, K>(e, empty, uint8_t(both), delta, codes);
        LearnedCell now{};
        now.shapes = (old.shapes & ~(uint64_t(0xFF) << 16 * D)) | uint64_t(both >> 8) << 16 * D;
        classify(classOf, now);
        record = now;
        const int neighbours = e.neighbours;
        const LearnedLanes was = countedMask(empty && neighbours > (K >= -3 && K <= 3));
        const LearnedLanes is = countedMask(empty && neighbours > 0);
        for (int c = 0; c < 2; ++c)
            sums[c] += (entries[now.classes[c]] & is) - (entries[old.classes[c]] & was);
    }
};

}  // namespace

void Position::refreshLearned(int x, int y, PatternDelta delta, SavedCodes& codes) {
    LearnedUndo& undo = learned.undo[history.last + 1];
    undo.sums[0] = learned.sums[0];
    undo.sums[1] = learned.sums[1];
    LearnedPass pass{learned.lines.get(),
                     learned.classOf,
                     learned.entries.get(),
                     &learned.cells[y][x],
                     &cells[y][x],
                     undo,
                     codes,
                     {learned.sums[0], learned.sums[1]},
                     delta};
    // The stone's own cell leaves the sums.
    const LearnedLanes counted = countedMask(cells[y][x].neighbours > 0);
    for (int c = 0; c < 2; ++c) pass.sums[c] -= pass.entries[pass.centre->classes[c]] & counted;
    const std::array<uint64_t, kDirections> segments = lineSegments(*this, x, y);
    eachSlot([&]<int D, int K>() { pass.refresh<D, K>(segments[D]); });
    learned.sums[0] = pass.sums[0];
    learned.sums[1] = pass.sums[1];
    pass.delta.applyTo(patternCount);
}

void Position::restoreLearned(int x, int y) {
    const LearnedUndo& undo = learned.undo[history.last];
    LearnedCell* centre = &learned.cells[y][x];
    eachSlot([&]<int D, int K>() { centre[kStep<D, K>] = undo.cells[kSlot<D, K>]; });
    learned.sums[0] = undo.sums[0];
    learned.sums[1] = undo.sums[1];
}

}  // namespace korvane
