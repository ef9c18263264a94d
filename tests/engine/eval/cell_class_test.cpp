#include "engine/eval/cell_class.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

namespace korvane {
namespace {

using Shapes = std::array<int, 4>;

Shapes sortedDown(Shapes s) {
    std::sort(s.begin(), s.end(), [](int a, int b) { return a > b; });
    return s;
}

// The class of a cell is the multiset of its shapes: every order of the same four gives
// one class, different multisets different classes, and the classes are 0 .. N-1 in the
// lexicographic order of the shapes sorted from the highest.
TEST(CellClasses, NumberTheMultisetsOfFourShapesInOrder) {
    const CellClassTable& t = cellClasses();
    std::set<Shapes> multisets;
    for (int i = 0; i < kShapeTuples; ++i) {
        const Shapes s = {i / (kLineShapes * kLineShapes * kLineShapes),
                          i / (kLineShapes * kLineShapes) % kLineShapes,
                          i / kLineShapes % kLineShapes, i % kLineShapes};
        const int c = t.classOf[shapeTupleIndex(s[0], s[1], s[2], s[3])];
        ASSERT_LT(c, kCellClasses);
        const Shapes sorted = sortedDown(s);
        ASSERT_EQ(Shapes({t.shapes[c][0], t.shapes[c][1], t.shapes[c][2], t.shapes[c][3]}), sorted)
            << "tuple " << i;
        multisets.insert(sorted);
    }
    ASSERT_EQ(multisets.size(), size_t(kCellClasses));  // C(13 + 3, 4)
    int expected = 0;
    for (const Shapes& s : multisets) {  // std::set orders them lexicographically
        EXPECT_EQ(t.classOf[shapeTupleIndex(s[0], s[1], s[2], s[3])], expected++);
    }
}

TEST(CellClasses, NameTheThreatOfAStone) {
    struct Case {
        Shapes shapes;
        ThreatKind kind;
    };
    const Case cases[] = {
        {{ShapeFive, ShapeDead, ShapeDead, ShapeDead}, ThreatFive},
        {{ShapeFour, ShapeOpenFour, ShapeThree, ShapeOne}, ThreatOpenFour},
        {{ShapeFour, ShapeOne, ShapeFour, ShapeDead}, ThreatOpenFour},  // four-four
        {{ShapeThreeBroken, ShapeFour, ShapeTwo, ShapeOne}, ThreatFourThree},
        {{ShapeFour, ShapeSleepThree, ShapeTwoWide, ShapeOne}, ThreatFour},
        {{ShapeThree, ShapeThreeBroken, ShapeSleepThree, ShapeOne}, ThreatDoubleThree},
        {{ShapeSleepThree, ShapeSleepThree, ShapeThree, ShapeTwoWide}, ThreatThree},
        {{ShapeSleepThree, ShapeTwoWide, ShapeTwoWide, ShapeSleepThree}, ThreatNone},
    };
    const CellClassTable& t = cellClasses();
    for (const Case& c : cases) {
        const Shapes& s = c.shapes;
        EXPECT_EQ(t.threat[t.classOf[shapeTupleIndex(s[0], s[1], s[2], s[3])]], c.kind)
            << s[0] << " " << s[1] << " " << s[2] << " " << s[3];
    }
}

TEST(CellClasses, ThreatMaskKeepsTheSidesApartAndIgnoresCounts) {
    ThreatCounts self, other;
    EXPECT_EQ(threatMask(self, other), 0);
    self.count[ThreatNone] = 40;  // cells without a threat leave no trace
    self.count[ThreatThree] = 1;
    other.count[ThreatThree] = 3;
    other.count[ThreatFive] = 1;
    EXPECT_EQ(threatMask(self, other), 1 << 0 | 1 << 6 | 1 << 11);
    self.count[ThreatThree] = 2;
    EXPECT_EQ(threatMask(self, other), 1 << 0 | 1 << 6 | 1 << 11);
    EXPECT_LT(threatMask(other, self), kThreatStates);
}

}  // namespace
}  // namespace korvane
