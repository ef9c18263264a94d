/*
 * Runs searchRoot on small positions and checks the move it returns, what it reports through a
 * recording SearchReporter, and that the board is unchanged afterwards. Positions that need no
 * search, such as an empty board, give their move without reporting. A five point, a single forced
 * block or a proven win each give exactly one reported iteration. A deadline that passes before
 * the first iteration finishes makes searchRoot fall back to the first generated candidate.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/search/threat_positions.h"
#include "engine/support/position.h"

namespace korvane {
namespace {

using test::at;
using test::BoardState;
using test::expectUnchanged;
using test::setUp;

// Keeps what the root search reports; can stall at the start of the search.
class RecordingReporter final : public SearchReporter {
public:
    // The stall lets a test push the search past its deadline before the first iteration starts.
    void searchStarted() override {
        ++starts;
        std::this_thread::sleep_for(stall);
    }
    void iterationFinished(const IterationReport& report) override { rows.push_back(report); }
    void principalVariation(const PvList& line) override { pv = line; }

    std::chrono::milliseconds stall{0};
    int starts = 0;
    std::vector<IterationReport> rows;
    PvList pv;
};

class SearchRoot : public ::testing::Test {
protected:
    // maxDepth caps the deepening at 8. The large turnTimeout keeps the deadline out of reach
    // unless a test lowers it.
    void SetUp() override {
        ai->reporter = &reporter;
        ai->maxDepth = 8;
        ai->turnTimeout = 10'000;
    }
    void expectMove(ScoredMove m, ScoredMove expected) {
        EXPECT_EQ(m.x, expected.x);
        EXPECT_EQ(m.y, expected.y);
    }
    std::unique_ptr<AI> ai = std::make_unique<AI>();
    RecordingReporter reporter;
};

TEST_F(SearchRoot, EmptyBoardTakesTheCentreWithoutSearching) {
    for (int size : {15, 20}) {
        setUp(*ai, "", size);
        // The centre is at size / 2 in both coordinates: (7,7) on a 15 board and (10,10) on a 20
        // board.
        expectMove(ai->searchRoot(), at(size / 2, size / 2));
    }
    // Neither board size calls searchStarted or reports an iteration.
    EXPECT_EQ(reporter.starts, 0);
    EXPECT_TRUE(reporter.rows.empty());
}

TEST_F(SearchRoot, FivePointIsPlayedAtOnce) {
    setUp(*ai, R"(
        . . . . . . . . . . . . . . .
        . . O X X X X . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        O . . . . . . O . . . . . . O
    )");
    const BoardState before(*ai);
    const ScoredMove m = ai->searchRoot();
    expectMove(m, at(7, 1));
    EXPECT_EQ(m.score, kWin);
    // The win is reported as one iteration at depth 2 that visited a single node.
    ASSERT_EQ(reporter.rows.size(), 1u);
    EXPECT_EQ(reporter.rows[0].depth, 2);
    EXPECT_EQ(reporter.rows[0].value, kWin);
    EXPECT_EQ(reporter.rows[0].nodes, 1);
    expectUnchanged(*ai, before);
}

TEST_F(SearchRoot, SingleForcedMoveIsReportedOnceWithValueZero) {
    setUp(*ai, R"(
        . . . . . . . . . . . . . . .
        . . . X O O O o . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        X . . . X . . . . . . . . . X
    )");
    const BoardState before(*ai);
    const ScoredMove m = ai->searchRoot();
    // (8,1) is the only block of O's four; a score of 0 gives no verdict.
    expectMove(m, at(8, 1));
    EXPECT_EQ(m.score, 0);
    ASSERT_EQ(reporter.rows.size(), 1u);
    EXPECT_EQ(reporter.rows[0].value, 0);
    expectUnchanged(*ai, before);
}

TEST_F(SearchRoot, ProvenWinEndsTheDeepening) {
    setUp(*ai, test::kThreeFours);
    const BoardState before(*ai);
    const ScoredMove m = ai->searchRoot();
    // One reported iteration shows the proven win stopped the deepening well before maxDepth 8.
    ASSERT_EQ(reporter.rows.size(), 1u);
    EXPECT_GT(reporter.rows[0].value, kDecided);
    EXPECT_EQ(m.score, reporter.rows[0].value);
    // The reported principal variation begins with the move that was returned.
    EXPECT_EQ(reporter.pv.moves[0].x, m.x);
    expectUnchanged(*ai, before);
}

TEST_F(SearchRoot, DeadlineInTheFirstIterationGivesTheFirstCandidate) {
    setUp(*ai, R"(
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . O . . . . . . . .
        . . . . . . X X . . . . . . .
        . . . . . . . O . . . . . . .
    )");
    const BoardState before(*ai);
    // The candidates are taken before the search, so the fallback move can be compared with the
    // list's first move.
    MoveList candidates;
    ai->generateMoves(candidates);

    // The shortest budget; the reporter holds the search past it before the first
    // iteration, whose first node then reads the clock (every 1000th node does).
    for (int i = 0; i < 999; ++i) ai->alphaBeta(0, -kInfinity, kInfinity);
    // A timeout of 0 together with the 60 ms stall puts the deadline behind the clock before the
    // first node runs.
    ai->turnTimeout = 0;
    reporter.stall = std::chrono::milliseconds(60);
    const ScoredMove m = ai->searchRoot();
    EXPECT_EQ(ai->clock.abortSearch.load(), 1);
    EXPECT_TRUE(reporter.rows.empty());
    // No iteration finished, so the returned move is the first candidate, and it lies on a free
    // cell.
    expectMove(m, candidates.moves[0]);
    EXPECT_TRUE(ai->isFree(m.x, m.y));
    expectUnchanged(*ai, before);
}

}  // namespace
}  // namespace korvane
