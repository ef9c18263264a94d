#pragma once

#include <cstdint>

#include "engine/board/cell.h"

namespace korvane {

// What a stone of one colour placed on an empty cell makes along one line, read from
// the cell's eight line neighbours (the board's 16-bit line key). A finer scale than the
// ten pattern codes, for the learned evaluation: it separates a line with no five left
// from a lone stone with room, a lone stone with room for one five from one with more,
// and counts the straight threes a two can grow into. Each shape is defined by what one
// more stone of the colour on an empty cell of the nine-cell window reaches, the first
// rule that holds from the bottom of this list up:
enum LineShape : int {
    ShapeDead = 0,         // no five through the cell is possible on this line
    ShapeOneNarrow = 1,    // a five is possible; at most four fills make a two (room for one)
    ShapeOne = 2,          // five or more fills make a two
    ShapeSleepTwo = 3,     // a fill makes a sleeping three
    ShapeTwoBroken = 4,    // fills make open threes, only broken ones
    ShapeTwo = 5,          // one fill makes a straight three
    ShapeTwoWide = 6,      // two or more fills make a straight three
    ShapeSleepThree = 7,   // a fill makes a four
    ShapeThreeBroken = 8,  // one fill makes an open four
    ShapeThree = 9,        // two or more fills make an open four
    ShapeFour = 10,        // one fill makes five
    ShapeOpenFour = 11,    // two or more fills make five
    ShapeFive = 12,        // the stone makes five (exactly five under the exact-five rule)
};
inline constexpr int kLineShapes = 13;

// The pattern code each shape refines: the ten codes merge some shapes, never split one.
inline constexpr int kShapeCode[kLineShapes] = {
    None, None, None, Sleep2, Live2b, live2l, live2l, SLeep3, Live3b, Live3l, Sleep4, Live4, Five};

// Both colours' shapes for every line key: colour 1 in the low nibble, colour 2 high.
struct LineShapeTable {
    uint8_t pair[65536];

    int shape(int colour, int key) const { return pair[key] >> (4 * (colour - 1)) & 0xF; }
};

// The table of a rule: 0 free-style (five or more wins), any other value exact five
// (six or more in a row is no five). Both rules' tables are built on the first call.
const LineShapeTable& lineShapes(int rule);

}  // namespace korvane
