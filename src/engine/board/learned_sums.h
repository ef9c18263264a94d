#pragma once

// The sums of the learned evaluation that a Position keeps through makeMove and
// unmakeMove, and the per-cell records they are kept from.

#include <cstdint>
#include <memory>

#include "engine/board/cell.h"
#include "engine/board/line_shape.h"
#include "engine/eval/cell_class.h"

namespace korvane {

struct LearnedTables;

// What the lines of one cell give the learned evaluation. Kept for every cell, occupied
// ones too, from the cell's present lines: a stone taken back finds its cell's record
// right without a look at its lines.
struct LearnedCell {
    // Both colours' line shapes per direction, as the line-shape table gives them.
    uint8_t shapes[kDirections];
    // The cell's class for colour 1 and for colour 2.
    uint16_t classes[2];
    // valueSelf[own class] + valueOther[the other colour's class], with colour 1 and with
    // colour 2 to move: what the cell adds while it is empty and near the stones.
    int32_t value[2];
};
static_assert(sizeof(LearnedCell) == 16);

// One class's entries of the attached tables, side by side so that one read serves.
struct LearnedEntry {
    int16_t self;
    int16_t other;
};

// The attached tables, what is read from them on every move, and the sums.
struct LearnedSums {
    const LearnedTables* tables = nullptr;
    // The rule whose line shapes are read: 0 free-style, any other value exact five.
    int rule = 0;
    const LineShapeTable* shapes = nullptr;
    const uint16_t* classOf = nullptr;
    const uint8_t* threatOf = nullptr;
    std::unique_ptr<LearnedEntry[]> entries;
    // value[c]: the sum of the near empty cells' values with colour c to move.
    int32_t value[3] = {};
    // threats[c]: the near empty cells of each threat kind for colour c (kind 0 is not
    // kept).
    ThreatCounts threats[3];
    LearnedCell cells[kGrid][kGrid];

    // Sets the classes and values of `cell` from its shapes.
    void classify(LearnedCell& cell) const {
        static_assert(kLineShapes <= 16 &&
                      kLineShapes * kLineShapes * kLineShapes * kLineShapes < 65536);
        // The shape bytes spread to 16-bit lanes; one multiplication then forms
        // shapeTupleIndex(s0, s1, s2, s3) in the top lane (no lower lane carries into it).
        constexpr uint64_t kNibbles = 0x000F000F000F000Full;
        constexpr uint64_t kWeights = 1 | uint64_t(kLineShapes) << 16 |
                                      uint64_t(kLineShapes * kLineShapes) << 32 |
                                      uint64_t(kLineShapes * kLineShapes * kLineShapes) << 48;
        uint64_t lanes = uint64_t(cell.shapes[0]) | uint64_t(cell.shapes[1]) << 16 |
                         uint64_t(cell.shapes[2]) << 32 | uint64_t(cell.shapes[3]) << 48;
        const uint16_t first = classOf[((lanes & kNibbles) * kWeights) >> 48];
        const uint16_t second = classOf[((lanes >> 4 & kNibbles) * kWeights) >> 48];
        const LearnedEntry a = entries[first], b = entries[second];
        cell.classes[0] = first;
        cell.classes[1] = second;
        cell.value[0] = int32_t(a.self) + b.other;
        cell.value[1] = int32_t(b.self) + a.other;
    }
};

// The changes one move makes to the learned sums, gathered in registers: the values,
// and the threat kinds 1..6 as 8-bit lanes of cells gained and lost (one move changes
// at most 33 cells).
class LearnedDelta {
public:
    // The cell enters the sums when `counted` (it is empty and near the stones).
    void enter(const LearnedSums& s, const LearnedCell& cell, bool counted) {
        add(s, cell, counted, value, gained);
    }
    // The cell leaves the sums when `counted` (it was empty and near the stones).
    void leave(const LearnedSums& s, const LearnedCell& cell, bool counted) {
        add(s, cell, counted, lostValue, lost);
    }
    void applyTo(LearnedSums& s) const {
        for (int c = 0; c < 2; ++c) {
            s.value[c + 1] += value[c] - lostValue[c];
            for (int k = 1; k < kThreatKinds; ++k)
                s.threats[c + 1].count[k] +=
                    int32_t(gained[c] >> 8 * (k - 1) & 255) - int32_t(lost[c] >> 8 * (k - 1) & 255);
        }
    }

private:
    static uint64_t lane(int kind) { return uint64_t(1) << 8 * kind >> 8; }
    static void add(const LearnedSums& s, const LearnedCell& cell, bool counted,
                    int32_t (&values)[2], uint64_t (&kinds)[2]) {
        const int32_t mask = -int32_t(counted);
        for (int c = 0; c < 2; ++c) {
            values[c] += cell.value[c] & mask;
            kinds[c] += lane(s.threatOf[cell.classes[c]]) & uint64_t(int64_t(mask));
        }
    }

    int32_t value[2] = {};
    int32_t lostValue[2] = {};
    uint64_t gained[2] = {};
    uint64_t lost[2] = {};
};

}  // namespace korvane
