#include "engine/board/line_shape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/board/pattern_table.h"
#include "engine/support/line_window.h"
#include "engine/support/rule_tables.h"

namespace korvane {
namespace {

using test::Window;
using test::windowOf;

// The shapes by their definitions, on the nine cells themselves: a five is the run
// through the centre; a line is dead when no five cells through the centre can all be
// the colour's (nor, under exact five, be flanked by one of its stones); fours are
// counted by their five points; a lone stone by the cells of the stretches that can
// still be fives; the rest by what each fill of an empty cell makes.
class SlowShapes {
public:
    SlowShapes(int forColour, bool exactFive) : colour(forColour), exact(exactFive) {}

    int shape(const Window& w) const {
        if (makesFive(w)) return ShapeFive;
        if (!fiveStillPossible(w)) return ShapeDead;
        int fivePoints = 0;
        for (int j = 0; j < 9; ++j) fivePoints += w[j] == EMPTY && makesFive(filled(w, j));
        if (fivePoints > 0) return fivePoints >= 2 ? ShapeOpenFour : ShapeFour;
        int fills[kLineShapes] = {};
        for (int j = 0; j < 9; ++j)
            if (w[j] == EMPTY) ++fills[shape(filled(w, j))];
        if (fills[ShapeOpenFour] > 0)
            return fills[ShapeOpenFour] >= 2 ? ShapeThree : ShapeThreeBroken;
        if (fills[ShapeFour] > 0) return ShapeSleepThree;
        if (fills[ShapeThree] > 0) return fills[ShapeThree] >= 2 ? ShapeTwoWide : ShapeTwo;
        if (fills[ShapeThreeBroken] > 0) return ShapeTwoBroken;
        if (fills[ShapeSleepThree] > 0) return ShapeSleepTwo;
        return room(w) > 5 ? ShapeOne : ShapeOneNarrow;
    }

private:
    Window filled(Window w, int j) const {
        w[j] = colour;
        return w;
    }
    bool makesFive(const Window& w) const {
        int from = 4, to = 4;
        while (from > 0 && w[from - 1] == colour) --from;
        while (to < 8 && w[to + 1] == colour) ++to;
        const int run = to - from + 1;
        return exact ? run == 5 : run >= 5;
    }
    bool possibleFive(const Window& w, int start) const {
        bool open = true;
        for (int j = start; j < start + 5; ++j) open &= w[j] == colour || w[j] == EMPTY;
        if (exact && start > 0) open &= w[start - 1] != colour;
        if (exact && start + 5 < 9) open &= w[start + 5] != colour;
        return open;
    }
    bool fiveStillPossible(const Window& w) const {
        for (int start = 0; start <= 4; ++start)
            if (possibleFive(w, start)) return true;
        return false;
    }
    // The cells of the stretches through the centre that can still be fives.
    int room(const Window& w) const {
        bool inFive[9] = {};
        for (int start = 0; start <= 4; ++start)
            if (possibleFive(w, start)) std::fill(inFive + start, inFive + start + 5, true);
        return int(std::count(inFive, inFive + 9, true));
    }

    int colour;
    bool exact;
};

TEST(LineShapes, EveryKeyColourAndRuleFollowsTheDefinitions) {
    for (int rule : {0, 1}) {
        const LineShapeTable& table = lineShapes(rule);
        for (int colour : {BLACK, WHITE}) {
            const SlowShapes slow(colour, rule != 0);
            for (int key = 0; key < 65536; ++key) {
                ASSERT_EQ(table.shape(colour, key), slow.shape(windowOf(key, colour)))
                    << "key " << key << ", colour " << colour << ", rule " << rule;
            }
        }
    }
}

// The shapes refine the pattern codes: no key's shape contradicts its code.
TEST(LineShapes, RefineThePatternCodes) {
    for (int rule : {0, 1}) {
        test::RuleTables codes(rule);
        const LineShapeTable& table = lineShapes(rule);
        for (int colour : {BLACK, WHITE})
            for (int key = 0; key < 65536; ++key)
                ASSERT_EQ(kShapeCode[table.shape(colour, key)], patternTable[colour][key])
                    << "key " << key << ", colour " << colour << ", rule " << rule;
    }
}

// Every shape occurs on real lines, under both rules: none is defined away.
TEST(LineShapes, EveryShapeOccurs) {
    for (int rule : {0, 1}) {
        bool seen[kLineShapes] = {};
        for (int key = 0; key < 65536; ++key) seen[lineShapes(rule).shape(BLACK, key)] = true;
        for (int s = 0; s < kLineShapes; ++s) EXPECT_TRUE(seen[s]) << "shape " << s;
    }
}

}  // namespace
}  // namespace korvane
