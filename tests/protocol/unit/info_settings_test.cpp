/*
 * Runs command sessions in-process through CommandLoop and checks the engine state they leave
 * behind. The checks cover the time budget set by the time keys, the hash table size set by
 * MAX_MEMORY, table contents kept when the size does not change, and how INFO RULE sets the global
 * ruleValue and the renju flag for each flavour. afterSession reads its input from a string
 * stream, runs the loop to the end of that input, and hands the final AI state and all output to a
 * check callback. Tests that change the rule reset ruleValue and rebuild the pattern tables for
 * rule 0 afterwards, since both are global and would carry into later tests.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/board/pattern_table.h"
#include "protocol/command_loop.h"

namespace korvane {
namespace {

// Runs a whole session in-process and hands the engine it left to `check`.
template <typename Check>
void afterSession(const std::string& input, Check check,
                  const EngineFlavour& flavour = korvaneFlavour()) {
    // The stream ends with the string, so run() returns after the last command.
    std::istringstream in(input);
    std::ostringstream out;
    CommandLoop loop(in, out, flavour);
    loop.run();
    check(loop.engineState(), out.str());
}

TEST(InfoSettings, TimeKeysShapeTheBudget) {
    afterSession("info time_left 30\n", [](const AI& ai, const std::string&) {
        EXPECT_EQ(ai.timeLeft, 30);
        EXPECT_EQ(ai.budgetMs(), 20);  // 30 / 3 = 10, raised to the floor
    });
    // A negative turn timeout also yields the 20 ms floor.
    afterSession("INFO TIMEOUT_TURN -5\n",
                 [](const AI& ai, const std::string&) { EXPECT_EQ(ai.budgetMs(), 20); });
    // The expected 700 is the turn timeout, below the 1000 that a third of the time left would
    // give.
    afterSession("INFO TIMEOUT_TURN 700\nINFO TIME_LEFT 3000\n",
                 [](const AI& ai, const std::string&) { EXPECT_EQ(ai.budgetMs(), 700); });
    // No INFO at all: the default budget of 5000 ms.
    afterSession("", [](const AI& ai, const std::string&) { EXPECT_EQ(ai.budgetMs(), 5000); });
    // Kept for a search that plans over the match; it leaves the budget alone.
    afterSession("INFO TIMEOUT_MATCH 180000\n", [](const AI& ai, const std::string&) {
        EXPECT_EQ(ai.timeoutMatch, 180000);
        EXPECT_EQ(ai.budgetMs(), 5000);
    });
}

TEST(InfoSettings, MaxMemorySizesTheTable) {
    const auto entriesAfter = [](const std::string& value) {
        uint32_t entries = 0;
        afterSession("INFO MAX_MEMORY " + value + "\n",
                     [&](const AI& ai, const std::string&) { entries = ai.hashEntries; });
        return entries;
    };
    EXPECT_EQ(entriesAfter("0"), 1u << 20);
    EXPECT_EQ(entriesAfter("10485760"), 1u << 20);
    EXPECT_EQ(entriesAfter("10485775"), 1u << 20);  // room for less than one entry
    // The expectations fit 16-byte entries above a 10 MiB reserve, rounded down to a power of two:
    // 16 spare bytes give one entry, 15 give none (default kept); 64 MiB leaves 54 MiB, 3.375M
    // entries, so 2^21.
    EXPECT_EQ(entriesAfter("10485776"), 1u);
    EXPECT_EQ(entriesAfter("67108864"), 1u << 21);
    EXPECT_EQ(entriesAfter("2147483647"), 1u << 26);
}

TEST(InfoSettings, UnchangedTableSizeKeepsItsEntries) {
    // A search fills the table; the default size asked again keeps what it stored.
    afterSession("INFO TIMEOUT_TURN 50\nBOARD\n7,7,1\n8,8,2\nDONE\nINFO MAX_MEMORY 27262976\n",
                 [](const AI& ai, const std::string&) {
                     EXPECT_EQ(ai.hashEntries, 1u << 20);
                     int stored = 0;
                     for (uint32_t i = 0; i < ai.hashEntries; ++i)
                         stored += ai.hashTable[i].depth != 0;
                     EXPECT_GT(stored, 0);
                 });
}

TEST(InfoSettings, RuleSwitchesOnceAndZeroDoesNotRestore) {
    afterSession("INFO RULE 1\nINFO RULE 1\nINFO RULE 0\n", [](const AI&, const std::string& out) {
        EXPECT_EQ(ruleValue, 1);
        EXPECT_EQ(out, "");
    });
    // Runs even when an EXPECT above failed, since EXPECT does not stop the test.
    ruleValue = 0;
    buildPatternTables(0);
}

// Korvane Pro follows every value as a bit mask; the reference engine plays exact five
// for any non-zero value and keeps it.
TEST(InfoSettings, ProReadsTheRuleBits) {
    struct Case {
        const char* input;
        int rule;
        bool renju;
        const char* message;
    };
    // 1 is exact five and 4 renju; 5 has both and plays renju. Bits 2 and 8 are named in a MESSAGE
    // line and dropped, so 3 plays exact five, 14 renju and 8 free-style; the last RULE replaces
    // earlier ones.
    const Case cases[] = {
        {"INFO RULE 4\n", kRuleRenju, true, ""},
        {"INFO RULE 4\nINFO RULE 0\n", 0, false, ""},
        {"INFO RULE 1\nINFO RULE 0\n", 0, false, ""},
        {"INFO RULE 5\n", kRuleRenju, true, ""},
        {"INFO RULE 1\nINFO RULE 4\nINFO RULE 1\n", kRuleExactFive, false, ""},
        {"INFO RULE 3\n", kRuleExactFive, false,
         "MESSAGE INFO RULE 3: rule bits not played: 2 (continuous game); playing exact five\n"},
        {"INFO RULE 14\n", kRuleRenju, true,
         "MESSAGE INFO RULE 14: rule bits not played: 2 (continuous game), 8 (caro); playing "
         "renju\n"},
        {"INFO RULE 8\n", 0, false,
         "MESSAGE INFO RULE 8: rule bits not played: 8 (caro); playing free-style\n"},
    };
    for (const Case& c : cases) {
        afterSession(
            c.input,
            [&](const AI& ai, const std::string& out) {
                EXPECT_EQ(ruleValue, c.rule) << c.input;
                EXPECT_EQ(ai.renju, c.renju) << c.input;
                EXPECT_EQ(out, c.message) << c.input;
            },
            korvaneProFlavour());
    }
    // The default flavour: 4 sets exact five, 0 leaves it, and 10 keeps it with no message about
    // its bits.
    afterSession("INFO RULE 4\nINFO RULE 0\nINFO RULE 10\n",
                 [](const AI& ai, const std::string& out) {
                     EXPECT_EQ(ruleValue, kRuleExactFive);
                     EXPECT_FALSE(ai.renju);
                     EXPECT_EQ(out, "");
                 });
    ruleValue = 0;
    buildPatternTables(0);
}

}  // namespace
}  // namespace korvane
