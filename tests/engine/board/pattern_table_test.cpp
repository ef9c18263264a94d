/*
 * Checks the per-colour pattern tables, which map the eight cells around a centre stone to a
 * pattern code, and the patternPair table that packs both colours' codes. Hand-picked windows
 * written as text are checked first, then walls-only keys and the colour swap. Every key is then
 * compared with a memoised classifier that applies the definitions by filling empty cells. The
 * last tests call buildPatternTables directly, copy the tables into static buffers and compare
 * bytes with memcmp to show how rebuilding, rebuilding after other rules and keeping earlier
 * builds behave. Each test first constructs a test::RuleTables for a rule before touching the
 * tables.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <string_view>

#include "engine/board/cell.h"
#include "engine/board/pattern_table.h"
#include "engine/support/line_window.h"
#include "engine/support/rule_tables.h"

namespace korvane {
namespace {

using test::Window;
using test::windowOf;

// Key of the eight cells around the centre: c0..c3 in bits 0..7, c5..c8 in bits 8..15.
int keyOf(const Window& w) {
    // Each cell takes two bits and the centre (index 4) is skipped, so c5..c8 shift by 2*(j-1).
    // For example, ". . . X X . . . ." gives only the stone at c3, so key = colour << 6.
    int key = 0;
    for (int j = 0; j < 4; ++j) key |= w[j] << (2 * j);
    for (int j = 5; j < 9; ++j) key |= w[j] << (2 * (j - 1));
    return key;
}

// "X" is `colour`, "O" the other colour, "#" wall, "." empty; blanks are ignored.
Window parseWindow(std::string_view text, int colour) {
    Window w{};
    int i = 0;
    for (char c : text) {
        if (c == ' ') continue;
        // The fifth symbol is the centre, which keyOf never encodes; "O" becomes 3 - colour, the
        // other colour.
        w[i++] = c == 'X' ? colour : c == 'O' ? 3 - colour : c == '#' ? int(WALL) : int(EMPTY);
    }
    // Fewer than nine symbols leaves the trailing cells value-initialised and fails this check.
    EXPECT_EQ(i, 9) << text;
    return w;
}

// A second, deliberately plain classifier: the shape definitions applied directly to
// a nine-cell window by filling its empty cells one at a time and classifying the
// result the same way. Memoised on the window because shapes share their fills.
class NaiveClassifier {
public:
    // With exact set, a run longer than five is no five.
    NaiveClassifier(int colour, bool exact) : colour_(colour), exact_(exact) {}

    // classify calls code for each filled window, so windows reached by several fill orders are
    // classified once. The recursion ends because each fill adds a stone to one of at most nine
    // empty cells.
    int code(const Window& w) {
        auto found = memo_.find(w);
        if (found != memo_.end()) return found->second;
        const int result = classify(w);
        memo_.emplace(w, result);
        return result;
    }

private:
    // Counts runs anywhere in the nine cells; walls, empty cells and the other colour all break a
    // run.
    int longestRun(const Window& w) const {
        int best = 0, run = 0;
        for (int cell : w) {
            run = cell == colour_ ? run + 1 : 0;
            best = std::max(best, run);
        }
        return best;
    }

    int classify(const Window& w) {
        const int run = longestRun(w);
        if (run == 5 || (run > 5 && !exact_)) return Five;
        // Under exact five an overline is None outright, and its fills are never examined.
        if (run > 5) return None;
        int fills[kPatternCodes] = {};
        for (int j = 0; j < 9; ++j) {
            if (w[j] != EMPTY) continue;
            Window filled = w;
            filled[j] = colour_;
            ++fills[code(filled)];
        }
        // The checks run from the strongest code down, so the first count that is nonzero decides.
        // For example, ". . X X X . . . ." has two fills that become Live4 (c1 and c5), so it is
        // Live3l.
        if (fills[Five] >= 2) return Live4;
        if (fills[Five] == 1) return Sleep4;
        if (fills[Live4] >= 2) return Live3l;
        if (fills[Live4] == 1) return Live3b;
        if (fills[Sleep4] > 0) return SLeep3;
        if (fills[Live3l] > 0) return live2l;
        if (fills[Live3b] > 0) return Live2b;
        if (fills[SLeep3] > 0) return Sleep2;
        return None;
    }

    int colour_;
    bool exact_;
    std::map<Window, int> memo_;
};

// The expected code under rule 0 (free style) and under rule 1 (exact five).
struct WindowCase {
    const char* window;
    int freeStyle;
    int exactFive;
};

TEST(PatternTable, ClassifiesCharacteristicWindowsForBothColoursAndRules) {
    // The last four cases differ between the rules, because their fills make runs longer than
    // five.
    const WindowCase cases[] = {
        {". . . . X . . . .", None, None},     {". . . X X . . . .", live2l, live2l},
        {". . X . X . . . .", live2l, live2l}, {". X . . X . . . .", Live2b, Live2b},
        {"X . . . X . . . .", Sleep2, Sleep2}, {". . . X X O . . .", Sleep2, Sleep2},
        {"# # # . X X . . .", Live2b, Live2b}, {". . X X X . . . .", Live3l, Live3l},
        {". X . X X . . . .", Live3b, Live3b}, {"X . . X X . . . .", SLeep3, SLeep3},
        {". . X X X X . . .", Live4, Live4},   {"# . X X X X . . .", Live4, Live4},
        {". X . X X X . . .", Sleep4, Sleep4}, {"O X X X X . . . .", Sleep4, Sleep4},
        {"X . X X X . X . .", Live4, Live4},   {"X X X X X . . . .", Five, Five},
        {"X X X X X X . . .", Five, None},     {". X X . X . X X .", Live3l, SLeep3},
        {"X X X . X X . . .", Sleep4, Sleep2}, {"X X . . X X . . .", SLeep3, Live2b},
    };
    for (int rule : {0, 1}) {
        test::RuleTables tables(rule);
        for (const WindowCase& c : cases) {
            for (int colour : {BLACK, WHITE}) {
                // The same text is read once with X as each colour, so both rows of the table are
                // checked against one expectation.
                const int key = keyOf(parseWindow(c.window, colour));
                EXPECT_EQ(patternTable[colour][key], rule == 0 ? c.freeStyle : c.exactFive)
                    << "window " << c.window << ", colour " << colour << ", rule " << rule;
            }
        }
    }
}

TEST(PatternTable, WindowsWithOnlyWallsBesideTheCentreAreNone) {
    for (int rule : {0, 1}) {
        test::RuleTables tables(rule);
        for (int mask = 0; mask < 256; ++mask) {
            int key = 0;
            // The 256 masks choose which of the eight cells hold WALL; every other cell gets the
            // value 0.
            for (int j = 0; j < 8; ++j) key |= ((mask >> j) & 1) * WALL << (2 * j);
            EXPECT_EQ(patternTable[BLACK][key], None) << "key " << key;
            EXPECT_EQ(patternTable[WHITE][key], None) << "key " << key;
        }
    }
}

TEST(PatternTable, ColourTwoIsColourOneWithStonesSwapped) {
    for (int rule : {0, 1}) {
        test::RuleTables tables(rule);
        int mismatches = 0;
        for (int key = 0; key < 65536; ++key) {
            int swapped = 0;
            for (int j = 0; j < 8; ++j) {
                const int cell = (key >> (2 * j)) & 3;
                // Empty and wall cells stay as they are; only the two stone colours trade places.
                swapped |= (cell == BLACK ? WHITE : cell == WHITE ? BLACK : cell) << (2 * j);
            }
            mismatches += patternTable[WHITE][swapped] != patternTable[BLACK][key];
            // patternPair keeps black's code in the low four bits and white's above them, for
            // every key.
            ASSERT_EQ(patternPair[key], patternTable[BLACK][key] | patternTable[WHITE][key] << 4);
        }
        EXPECT_EQ(mismatches, 0) << "rule " << rule;
    }
}

TEST(PatternTable, AgreesWithPlainClassifierOnEveryKey) {
    for (int rule : {0, 1}) {
        test::RuleTables tables(rule);
        for (int colour : {BLACK, WHITE}) {
            NaiveClassifier naive(colour, rule != 0);
            int mismatches = 0;
            for (int key = 0; key < 65536; ++key) {
                const int expected = naive.code(windowOf(key, colour));
                // Only the first five mismatches are reported, so a broken table does not flood
                // the output; the count is still asserted.
                if (patternTable[colour][key] != expected && ++mismatches <= 5) {
                    ADD_FAILURE() << "key " << key << " colour " << colour << " rule " << rule
                                  << ": table " << int(patternTable[colour][key]) << ", expected "
                                  << expected;
                }
            }
            EXPECT_EQ(mismatches, 0);
        }
    }
}

TEST(PatternTable, RebuildDoesNotDependOnThePreviousTable) {
    test::RuleTables tables(0);
    // Zeroing the table first means the exact-five build cannot take anything from old contents.
    // The copy is static because it is 3 * 65536 bytes.
    std::memset(patternTable, 0, sizeof(patternTable));
    buildPatternTables(1);
    static uint8_t fresh[3][65536];
    std::memcpy(fresh, patternTable, sizeof(fresh));

    buildPatternTables(0);
    buildPatternTables(1);
    EXPECT_EQ(std::memcmp(fresh, patternTable, sizeof(fresh)), 0) << "exact five after free-style";
    buildPatternTables(1);
    EXPECT_EQ(std::memcmp(fresh, patternTable, sizeof(fresh)), 0) << "exact five twice";
}

// Rules built before are kept and copied back, the pair table with them, whatever other
// rules came between; rule values that mean the same (every nonzero one) share them.
TEST(PatternTable, KeptRulesComeBackWhole) {
    test::RuleTables tables(0);
    buildPatternTables(1);
    static uint8_t exact[3][65536];
    static uint8_t exactPair[65536];
    std::memcpy(exact, patternTable, sizeof(exact));
    std::memcpy(exactPair, patternPair, sizeof(exactPair));
    for (const int others : {1, 6}) {
        // With others = 1 only rule 0 is built in between; with others = 6, rule 0 and then 11 to
        // 15 are built.
        for (int rule = 0; rule < others; ++rule) buildPatternTables(rule == 0 ? 0 : 10 + rule);
        // Clearing patternPair shows that building rule 1 again restores the pair table as well.
        std::memset(patternPair, 0, sizeof(patternPair));
        buildPatternTables(1);
        EXPECT_EQ(std::memcmp(exact, patternTable, sizeof(exact)), 0) << others;
        EXPECT_EQ(std::memcmp(exactPair, patternPair, sizeof(exactPair)), 0) << others;
    }
}

// Renju shares no tables with exact five: black's row is exact five's, white's
// free-style's, whichever rules were built before.
TEST(PatternTable, RenjuTablesAreNotExactFiveTables) {
    test::RuleTables tables(0);
    static uint8_t freeStyle[3][65536];
    static uint8_t exact[3][65536];
    buildPatternTables(0);
    std::memcpy(freeStyle, patternTable, sizeof(freeStyle));
    buildPatternTables(1);
    std::memcpy(exact, patternTable, sizeof(exact));
    for (const int renju : {4, 5}) {
        // Renju values 4 and 5 are each checked after an exact-five build, which is restored at
        // the end of the loop.
        buildPatternTables(renju);
        EXPECT_EQ(std::memcmp(patternTable[BLACK], exact[BLACK], 65536), 0) << renju;
        EXPECT_EQ(std::memcmp(patternTable[WHITE], freeStyle[WHITE], 65536), 0) << renju;
        buildPatternTables(1);
    }
}

}  // namespace
}  // namespace korvane
