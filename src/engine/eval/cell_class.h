#pragma once

#include <cstdint>

#include "engine/board/line_shape.h"

namespace korvane {

// A cell's class for one colour: the multiset of its four line shapes (the order of the
// directions does not matter, so the eight board symmetries keep every class). There are
// C(kLineShapes + 3, 4) of them, numbered in lexicographic order of their shapes sorted
// from the highest down: class 0 is four dead lines, the last four fives.
inline constexpr int kCellClasses = 1820;
inline constexpr int kShapeTuples = kLineShapes * kLineShapes * kLineShapes * kLineShapes;

// What a stone of one colour on the cell threatens, from its class: a five; an open four
// (or two fours); a four with an open three; a four; two open threes; an open three.
enum ThreatKind : int {
    ThreatNone = 0,
    ThreatThree = 1,
    ThreatDoubleThree = 2,
    ThreatFour = 3,
    ThreatFourThree = 4,
    ThreatOpenFour = 5,
    ThreatFive = 6,
};
inline constexpr int kThreatKinds = 7;

struct CellClassTable {
    // classOf[shapeTupleIndex(s0, s1, s2, s3)]: the class of the four shapes.
    uint16_t classOf[kShapeTuples];
    // The shapes of each class, highest first.
    uint8_t shapes[kCellClasses][4];
    uint8_t threat[kCellClasses];
};

inline int shapeTupleIndex(int s0, int s1, int s2, int s3) {
    return ((s0 * kLineShapes + s1) * kLineShapes + s2) * kLineShapes + s3;
}

// Built on the first call.
const CellClassTable& cellClasses();

// Per colour, the number of cells near the stones of each threat kind.
struct ThreatCounts {
    int32_t count[kThreatKinds]{};
};

// The joint threat state: bit k - 1 when the side to move has a cell of kind k
// (k = ThreatThree .. ThreatFive), bit k + 5 when the other side has one.
inline constexpr int kThreatBits = 2 * (kThreatKinds - 1);
inline constexpr int kThreatStates = 1 << kThreatBits;
int threatMask(const ThreatCounts& self, const ThreatCounts& other);

}  // namespace korvane
