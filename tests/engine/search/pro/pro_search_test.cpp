#include "engine/search/pro/pro_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "engine/engine.h"
#include "engine/search/clock.h"

#include "engine/search/threat_positions.h"
#include "engine/support/position.h"

namespace korvane {
namespace {

using test::at;

class ProSearchTest : public ::testing::Test {
protected:
    void SetUp() override { ai->showMessages = 0; }
    // Searches `diagram`, or the position already set up.
    ScoredMove choose(std::optional<std::string_view> diagram) {
        if (diagram) test::setUp(*ai, *diagram);
        ai->ply = ai->maxPly = 0;
        pro.newGame();
        const test::BoardState before(*ai);
        const SearchSettings settings{
            ai->turnTimeout, ai->timeLeft, ai->timeoutMatch, ai->maxDepth, 0, nullptr};
        const ScoredMove m = pro.chooseMove(*ai, settings);
        test::expectUnchanged(*ai, before);
        return m;
    }
    // Searches the position set up under a node budget (0: none) and a depth, no clock.
    ScoredMove chooseWithin(int64_t nodes, int depth, SearchReporter* reporter = nullptr) {
        ai->ply = ai->maxPly = 0;
        pro.newGame();
        const MoveTimer never{0, INT64_MAX / 2, INT64_MAX / 2};
        return pro.choose(*ai, {never, depth, reporter, nodes});
    }
    std::unique_ptr<AI> ai = std::make_unique<AI>();
    ProSearch pro;
};

TEST_F(ProSearchTest, PlaysTheFirstFourOfAWinByFours) {
    const ScoredMove m = choose(test::kThreeFours);
    EXPECT_EQ(m.x, at(7, 7).x);
    EXPECT_EQ(m.y, at(7, 7).y);
    EXPECT_EQ(m.score, kWin - 7);  // three fours, three blocks, the five
}

TEST_F(ProSearchTest, PlaysTheFirstMoveOfAWinByThrees) {
    const ScoredMove m = choose(test::kFourThenDoubleThree);
    EXPECT_EQ(m.x, at(7, 7).x);
    EXPECT_EQ(m.y, at(7, 7).y);
    EXPECT_GT(m.score, kDecided);
}

TEST_F(ProSearchTest, ALostPositionIsSeenAsLostAndStillGetsAMove) {
    const ScoredMove m = choose(test::kDoubleThreePlayed);
    EXPECT_TRUE(ai->isFree(m.x, m.y));
    EXPECT_LT(m.score, -kDecided);
}

// Found by self-play: X wins by fours with (7,7) or (11,7), but the route needs fours on
// lines that do not pass through the attacker's previous four, which the quick search
// along the latest fours never tries.
TEST_F(ProSearchTest, WinsByFoursAwayFromTheLinesOfThePreviousFour) {
    test::setUp(*ai, R"(
        . . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . O . X . . . .
        . . . . . . . . X O . X X . O . . . . .
        . . . . . . . x . X O X O O . . . . . .
        . . . . . . . . . O X X O . . . . . . .
        . . . . . . . X X O X O O . . . . . . .
        . . . . . . . . O o X X X O . . . . . .
        . . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . O . . . . . . . . .
    )",
                20);
    ai->clock.deadline = INT64_MAX;
    EXPECT_EQ(ai->vcfProbe(), 0);
    const ScoredMove m = choose(std::nullopt);
    EXPECT_TRUE((m.x == at(7, 7).x || m.x == at(11, 7).x) && m.y == at(7, 7).y);
    EXPECT_GT(m.score, kDecided);
}

// (8,7) makes a four on row 7 and an open three on column 8: a win in five plies, unless
// O's forced block at (9,7) is itself a four (diagonal 9,7-12,4), which X must answer
// before it can open the three.
TEST_F(ProSearchTest, ACounterFourRefutesAFourThree) {
    constexpr std::string_view kFourThree = R"(
        O . . . . . . . . . . . . . O
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . O X X X . . . . . . .
        . . . . . . . . X . . . . . .
        . . . . . . . . X . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        O . . . . . . . . . . . . . O
    )";
    EXPECT_EQ(choose(kFourThree).score, kWin - 5);
    constexpr std::string_view kCounterFour = R"(
        O . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . O . .
        . . . . . . . . . . . O . . .
        . . . . . . . . . . O . . . .
        . . . . O X X X . . . . . . .
        . . . . . . . . X . . . . . .
        . . . . . . . . X . . . . . .
    )";
    EXPECT_LT(choose(kCounterFour).score, kWin - 5);
}

// Found by self-play: X has no four-led win, but wins by threes and fours in more than
// four attacking moves, starting with (10,7), (6,9), (9,8), (7,9) or (7,10).
TEST_F(ProSearchTest, WinsByThreesBeyondFourAttackingMoves) {
    test::setUp(*ai, R"(
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . O . . o . . . .
        . . . . . . O . O x . . . . .
        . . . . . . O X X X . . . . .
        . . . . . . . X . . . . . . .
    )");
    ai->clock.deadline = INT64_MAX;
    EXPECT_EQ(ai->vctProbe(kVctProofDepth), 0);
    const ScoredMove m = choose(std::nullopt);
    const ScoredMove wins[] = {at(10, 7), at(6, 9), at(9, 8), at(7, 9), at(7, 10)};
    const bool listed = std::any_of(std::begin(wins), std::end(wins),
                                    [m](ScoredMove w) { return w.x == m.x && w.y == m.y; });
    EXPECT_TRUE(listed) << m.x - kBorder << "," << m.y - kBorder;
    EXPECT_GT(m.score, kDecided);
    EXPECT_LT(m.score, kWin - 9);  // more than four attacking moves
}

// The shortest budget the time plan gives (a turn of 1 ms is planned as its minimum):
// the search and its probes stop on Pro's own clock, so the move comes within it. An
// opening with threes for both sides, where the search would run on for long.
TEST(ProSearchTime, ATurnOfOneMillisecondEndsWithinTheShortestBudget) {
    Engine engine(proSearch);
    engine.newGame(20);
    for (WirePoint p : {WirePoint{8, 1}, WirePoint{6, 1}, WirePoint{4, 1}, WirePoint{8, 9},
                        WirePoint{7, 9}, WirePoint{5, 4}, WirePoint{6, 5}})
        ASSERT_TRUE(engine.play(p));
    engine.setTurnTimeout(1);
    engine.setMaxDepth(kMaxSearchDepth);
    const MoveTimer plan = MoveTimer::plan(0, 1, INT32_MAX, 0);
    const int64_t start = clockMs();
    EXPECT_TRUE(engine.think().played);
    // The plan keeps a reserve for the last nodes; a machine loaded by other work (two
    // cores, a test run beside a build) may take some tens of ms more.
    EXPECT_LE(clockMs() - start, plan.budget() + 60);
    // Unbounded, the same search takes far longer than that budget: the clock stopped it.
    EXPECT_TRUE(engine.takeBack());
    engine.setTurnTimeout(200);
    const int64_t unbounded = clockMs();
    engine.think();
    EXPECT_GT(clockMs() - unbounded, plan.budget());
}

// The node counts of each iteration of a search.
class NodeLog final : public SearchReporter {
public:
    void searchStarted() override {
        nodes.clear();
        treeNodes = 0;
    }
    void iterationFinished(const IterationReport& r) override {
        nodes.push_back(r.nodes + r.threatNodes);
        treeNodes += r.nodes;
        depth = r.depth;
    }
    void principalVariation(const PvList&) override {}
    std::vector<int64_t> nodes;
    int64_t treeNodes = 0;
    int depth = 0;
};

// Pro's move order and evaluation are its own: other weights change the reference
// engine's search, not Pro's.
TEST(ProSearchWeights, OtherWeightsLeaveProsSearchAlone) {
    Engine engine(proSearch);
    NodeLog log;
    engine.setReporter(&log);
    engine.setMaxDepth(6);
    engine.setTurnTimeout(INT32_MAX);
    auto search = [&] {
        engine.newGame(15);
        for (WirePoint p : {WirePoint{7, 7}, WirePoint{8, 8}, WirePoint{6, 8}, WirePoint{8, 6}})
            EXPECT_TRUE(engine.play(p));
        const ChosenMove m = engine.think();
        return std::make_pair(std::array<int, 3>{m.point.x, m.point.y, m.value}, log.nodes);
    };
    const auto before = search();
    const Weights defaults = engine.weights();
    engine.setWeights(std::array<int32_t, kPatternCodes>{0, 90, -5, 40, 3, 1, 200, 7, 2, 9});
    const auto after = search();
    engine.setWeights(defaults);
    EXPECT_EQ(after, before);
    EXPECT_FALSE(before.second.empty());
}

// A node budget abandons the first iteration past it and keeps the last complete one:
// the move and value of a search to that depth, whatever the budget cut short.
TEST_F(ProSearchTest, ANodeBudgetKeepsTheLastCompleteIteration) {
    for (const ScoredMove m : {at(7, 7), at(8, 8), at(6, 8), at(8, 6), at(6, 6)})
        ai->makeMove(m.x, m.y);
    constexpr int64_t kBudget = 30000;
    NodeLog log;
    const ScoredMove cut = chooseWithin(kBudget, kMaxSearchDepth, &log);
    EXPECT_LE(log.treeNodes, kBudget);
    ASSERT_GE(log.depth, 3);
    ASSERT_LT(log.depth, kMaxSearchDepth);
    const ScoredMove deep = chooseWithin(0, log.depth);
    EXPECT_EQ(cut.x, deep.x);
    EXPECT_EQ(cut.y, deep.y);
    EXPECT_EQ(cut.score, deep.score);
    // The next iteration is what the budget cut.
    chooseWithin(0, log.depth + 1, &log);
    EXPECT_GT(log.treeNodes, kBudget);
}

// Proofs at the root are never cut: a budget of one node still plays the win, with its
// value.
TEST_F(ProSearchTest, ANodeBudgetLeavesTheRootsProofsWhole) {
    test::setUp(*ai, test::kThreeFours);
    const ScoredMove m = chooseWithin(1, kMaxSearchDepth);
    EXPECT_EQ(m.x, at(7, 7).x);
    EXPECT_EQ(m.y, at(7, 7).y);
    EXPECT_EQ(m.score, kWin - 7);
}

// With learned tables the position keeps their sums through a search, its threat
// searches (which pause them) included, and the proofs stand: the win by fours is found
// as without tables.
TEST_F(ProSearchTest, LearnedTablesKeepTheirSumsThroughTheSearch) {
    auto tables = std::make_unique<LearnedTables>();
    std::mt19937 random(5);
    auto next = [&random] { return int16_t(int(random() % 401) - 200); };
    tables->scale = 100;
    for (int c = 0; c < kCellClasses; ++c) {
        tables->valueSelf[c] = next(), tables->valueOther[c] = next();
        tables->policySelf[c] = next(), tables->policyOther[c] = next();
    }
    for (int16_t& v : tables->threat) v = next();
    for (int16_t& v : tables->policyLine) v = next();
    for (auto& side : tables->valueCodes)
        for (int16_t& v : side) v = next();
    pro.setTables({tables.get(), tables.get()});

    const ScoredMove win = choose(test::kThreeFours);
    EXPECT_EQ(win.x, at(7, 7).x);
    EXPECT_EQ(win.y, at(7, 7).y);
    EXPECT_EQ(win.score, kWin - 7);
    EXPECT_EQ(ai->learnedTables(), tables.get());
    EXPECT_TRUE(ai->isConsistent());

    ai->resetGame();
    for (const ScoredMove m : {at(7, 7), at(8, 8), at(6, 8), at(8, 6), at(6, 6)})
        ai->makeMove(m.x, m.y);
    const ScoredMove m = chooseWithin(20000, kMaxSearchDepth);
    EXPECT_TRUE(ai->isFree(m.x, m.y));
    EXPECT_TRUE(ai->isConsistent());
}

}  // namespace
}  // namespace korvane
