#pragma once

// The sums of the learned evaluation that a Position keeps through makeMove and
// unmakeMove, and the per-cell records they are kept from.

#include <cstdint>
#include <memory>

#include "engine/board/cell.h"
#include "engine/board/line_shape.h"
#include "engine/board/pattern_delta.h"
#include "engine/eval/cell_class.h"

namespace korvane {

struct LearnedTables;

// What the lines of one cell give the learned evaluation. Kept for every cell, occupied
// ones too, from the cell's present lines: a stone taken back finds its cell's record
// right.
struct LearnedCell {
    // Both colours' line shapes, direction d in bits 16 d, as the line-shape table gives
    // them (colour 1 in the low nibble).
    uint64_t shapes;
    // The cell's class for colour 1 and for colour 2.
    uint16_t classes[2];
    // Fills the record to 16 bytes, one vector move; always 0.
    uint32_t unused;
};
static_assert(sizeof(LearnedCell) == 16);

// Sums over a set of (cell, class) pairs packed in two words, so that a cell enters or
// leaves with one vector addition: in the first word the class values valueSelf and
// valueOther, each biased by 32768 (bits 0-25 and 26-51), and the number of cells (bits
// 52-61); in the second the number of cells of each threat kind 1..6 (10 bits each).
// A board has at most kMaxCells cells, so no field overflows into the next.
using LearnedLanes = uint64_t __attribute__((vector_size(16)));
namespace learned_lanes {
inline constexpr int kValueBits = 26;
inline constexpr int kCountShift = 2 * kValueBits;
inline constexpr int kKindBits = 10;
inline constexpr int32_t kBias = 32768;
static_assert(int64_t(kMaxCells) * 65535 < int64_t(1) << kValueBits);
static_assert(kMaxCells < 1 << kKindBits && kCountShift + kKindBits <= 64);
static_assert((kThreatKinds - 1) * kKindBits <= 64);

inline int32_t selfSum(LearnedLanes s) {
    return int32_t(s[0] & ((uint64_t(1) << kValueBits) - 1));
}
inline int32_t otherSum(LearnedLanes s) {
    return int32_t(s[0] >> kValueBits & ((uint64_t(1) << kValueBits) - 1));
}
inline int32_t cellCount(LearnedLanes s) {
    return int32_t(s[0] >> kCountShift);
}
inline int32_t kindCount(LearnedLanes s, int kind) {
    return int32_t(s[1] >> kKindBits * (kind - 1) & ((1 << kKindBits) - 1));
}
// Bit k - 1 for each kind k of which the sums hold a cell.
inline int kindBits(LearnedLanes s) {
    int bits = 0;
    for (int k = ThreatThree; k < kThreatKinds; ++k) bits |= (kindCount(s, k) > 0) << (k - 1);
    return bits;
}
}  // namespace learned_lanes

// What makeMove changed, for unmakeMove to put back.
struct LearnedUndo {
    LearnedLanes sums[2];
    LearnedCell cells[kLineCells];
};

// The attached tables, what is read from them on every move, and the sums.
struct LearnedSums {
    const LearnedTables* tables = nullptr;
    // The rule whose line shapes are read: 0 free-style, any other value exact five.
    int rule = 0;
    const LineShapeTable* shapes = nullptr;
    // Per line key, the pattern codes (patternPair) in the low byte and the line shapes in
    // the high byte: one read serves both in makeMove. Built with the sums, from the
    // pattern tables of the moment.
    std::unique_ptr<uint16_t[]> lines;
    const uint16_t* classOf = nullptr;
    // Per class, what a cell of the class adds to the sums.
    std::unique_ptr<LearnedLanes[]> entries;
    // One entry per stone on the board, in the order of the history.
    std::unique_ptr<LearnedUndo[]> undo;
    // sums[c - 1]: the near empty cells with their classes for colour c.
    LearnedLanes sums[2] = {};
    LearnedCell cells[kGrid][kGrid];
};

// Sets the classes of `cell` from its shapes.
inline void classify(const uint16_t* classOf, LearnedCell& cell) {
    static_assert(kLineShapes <= 16 &&
                  kLineShapes * kLineShapes * kLineShapes * kLineShapes < 1 << 16);
    // One multiplication forms shapeTupleIndex(s0, s1, s2, s3) in the top lane of the
    // 16-bit lanes (no lower lane carries into it).
    constexpr uint64_t kNibbles = 0x000F000F000F000Full;
    constexpr uint64_t kWeights = 1 | uint64_t(kLineShapes) << 16 |
                                  uint64_t(kLineShapes * kLineShapes) << 32 |
                                  uint64_t(kLineShapes * kLineShapes * kLineShapes) << 48;
    cell.classes[0] = classOf[((cell.shapes & kNibbles) * kWeights) >> 48];
    cell.classes[1] = classOf[((cell.shapes >> 4 & kNibbles) * kWeights) >> 48];
}

}  // namespace korvane
