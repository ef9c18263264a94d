/*
 * Checks that Pro's search obeys the renju restrictions on black by searching board diagrams with
 * the rule off and on, and comparing the chosen move, root candidates and score. Every search goes
 * through the fixture's choose: it sets the rule, loads the diagram, starts Pro on a new game and
 * calls chooseMove with a 300 ms turn and depth 8. A test::RuleTables built with kRuleRenju stays
 * in scope around each renju search.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "engine/search/pro/pro_search.h"
#include "engine/support/position.h"
#include "engine/support/rule_tables.h"

namespace korvane {
namespace {

using test::at;

// Black to move: (8,7) makes open threes on row 7 and column 8, a forbidden point.
constexpr std::string_view kBlackDoubleThreePoint = R"(
. . . . . . . . . . . . . . .
. O . . . . . . . . . . . O .
. . . . . . . . . . . . . . .
. . . . . . . . . . . . . . .
. . . . . . . . . . . . . . .
. . . . . . . . X . . . . . .
. . . . . . . . X . . . . . .
. . . . . . X X . . . . . . .
. . . . . . . . . . . . . . .
. . . . . . . . . . . . . . .
. . . . . . . . . . . . . . .
. . . . . . . . . . . . . . .
. . . . . . . . . . . . . . .
. O . . . . . . . . . . . O .
. . . . . . . . . . . . . . .
)";

// White to move: (11,11) makes a four whose only five point, (7,7), is a double three of
// black's, so black cannot block it. Under free-style black blocks there with two threes.
constexpr std::string_view kWhiteFourOnAForbiddenPoint = R"(
. . . . . . . . . . . . . . .
O . . . . . . . . . . . . . .
. . . . . . . . . . . . . . .
. . . . . . . . . . . . . . .
. . . . . . . . . . . . . . .
. . . . . . . X . . . . . . .
. . . . . . X X . . . . . . .
. . . . . X X . . . . . . . .
. . . . . . . . O . . . . . .
. . . . . . . . . O . . . . .
. . . . . . . . . . O . . . .
. . . . . . . . . . . . . . .
. . . . . . . . . . . . X . .
. . . . . . . . . . . . . . O
. . . . . . . . . . . . . . .
)";

class ProRenjuTest : public ::testing::Test {
protected:
    void SetUp() override { ai->showMessages = 0; }
    // The flag goes to the engine and, as kRuleRenju or 0, into the settings' rule field, so both
    // the position and Pro see the same rule.
    ScoredMove choose(std::string_view diagram, bool renju) {
        ai->renju = renju;
        test::setUp(*ai, diagram);
        pro.newGame();
        const SearchSettings settings{300, ai->timeLeft, 0, 8, renju ? kRuleRenju : 0, nullptr};
        return pro.chooseMove(*ai, settings);
    }
    std::unique_ptr<AI> ai = std::make_unique<AI>();
    ProSearch pro;
};

TEST_F(ProRenjuTest, BlackIsNeverOfferedAForbiddenPoint) {
    const ScoredMove point = at(8, 7);
    {
        // Free-style, the double-three point itself is the move chosen.
        const ScoredMove m = choose(kBlackDoubleThreePoint, false);
        EXPECT_EQ(std::make_pair(m.x, m.y), std::make_pair(point.x, point.y));
    }
    // These tables live to the end of the test, covering both the renju search and the forbidden()
    // checks after it.
    const test::RuleTables tables(kRuleRenju);
    const ScoredMove m = choose(kBlackDoubleThreePoint, true);
    ASSERT_TRUE(ai->forbidden(point.x, point.y));
    EXPECT_FALSE(ai->forbidden(m.x, m.y));
    // The check covers every root candidate Pro kept, not only the move it returned.
    const MoveList& roots = pro.rootCandidates();
    ASSERT_GE(roots.last, 0);
    for (int i = 0; i <= roots.last; ++i)
        EXPECT_FALSE(ai->forbidden(roots.moves[i].x, roots.moves[i].y))
            << roots.moves[i].x << "," << roots.moves[i].y;
}

TEST_F(ProRenjuTest, AWhiteFourWhoseOnlyBlockIsForbiddenWins) {
    const ScoredMove four = at(11, 11);
    {
        // Scoped to this block, so the free-style search below runs without the renju tables.
        const test::RuleTables tables(kRuleRenju);
        const ScoredMove m = choose(kWhiteFourOnAForbiddenPoint, true);
        EXPECT_EQ(std::make_pair(m.x, m.y), std::make_pair(four.x, four.y));
        EXPECT_EQ(m.score, kWin - 3);  // the four, any black move, the five
    }
    const ScoredMove m = choose(kWhiteFourOnAForbiddenPoint, false);
    EXPECT_LT(m.score, kDecided);
}

}  // namespace
}  // namespace korvane
