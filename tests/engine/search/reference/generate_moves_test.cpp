/*
 * Checks the candidate list that generateMoves builds for the side to move. When either side has a
 * five point, or X has an open-four point, the list holds exactly one move and its score gives the
 * verdict. Against an opponent's open three, only four points are listed. In any other position
 * the list is sorted by score, largest first, with ties in row-major order, and a matching hash
 * move goes to the front. The number of moves kept depends on the ply. One test swaps the global
 * evaluation weights and restores them before it checks anything.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "engine/eval/cell_score.h"
#include "engine/eval/weights.h"
#include "engine/support/position.h"

namespace korvane {
namespace {

using test::at;
using test::setUp;

// Each test sets its own position with setUp, so the AI object starts fresh for every test and is
// then reused within it.
class GenerateMoves : public ::testing::Test {
protected:
    MoveList generate() {
        MoveList list;
        ai->generateMoves(list);
        return list;
    }
    // `last` is the index of the final move, so 0 means exactly one move; the ASSERT stops the
    // helper before it reads a move that is not there.
    void expectSingle(const MoveList& list, ScoredMove expected) {
        ASSERT_EQ(list.last, 0);
        EXPECT_EQ(list.moves[0].x, expected.x);
        EXPECT_EQ(list.moves[0].y, expected.y);
        EXPECT_EQ(list.moves[0].score, expected.score);
    }
    std::unique_ptr<AI> ai = std::make_unique<AI>();
};

TEST_F(GenerateMoves, OwnFivePointComesBeforeEverything) {
    // O has an open four, but X completes five first.
    setUp(*ai, R"(
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . O X X X x . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . O O O o . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        X . . . . . . . . . . . . . .
    )");
    // (8,2) completes X's five; it is the only move and scores kWin even though O also holds an
    // open four.
    expectSingle(generate(), {at(8, 2).x, at(8, 2).y, kWin});
}

TEST_F(GenerateMoves, OpponentFivePointsGiveTheBlockOrTheHopelessBlock) {
    // One five point: the block, verdict 0.
    setUp(*ai, R"(
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . X O O O o . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        X . . . . . . X . . . . . . X
    )");
    // O's four has one open end at (9,4), so blocking it is the only move and its score of 0
    // leaves the verdict open.
    expectSingle(generate(), {at(9, 4).x, at(9, 4).y, 0});

    // An open four: two five points, verdict -10000.
    setUp(*ai, R"(
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . O O O o . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        X . . . . X . . . . X . . . X
    )");
    // Both ends of O's four are open and one block cannot cover both, so the single move scores
    // -kWin.
    expectSingle(generate(), {at(4, 4).x, at(4, 4).y, -kWin});
}

TEST_F(GenerateMoves, OpenFourPointWins) {
    setUp(*ai, R"(
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . X X X . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        O . . . . . . O . . . . . . O
    )");
    // X's open three at (5..7,4) can become an open four at (4,4), which is listed alone as a win.
    expectSingle(generate(), {at(4, 4).x, at(4, 4).y, kWin});
}

TEST_F(GenerateMoves, AgainstAnOpenThreeOnlyFourPointsAreListed) {
    // O's open three: open-four points (4,7), (8,7), four points (3,7), (9,7).
    // X's own four points: (7,10), (8,10). Nothing else may be listed.
    setUp(*ai, R"(
        X . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . O O O . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . O X X X . . . . . . . .
        . . . . . . . . . . . . . . .
    )");
    const MoveList list = generate();
    std::set<std::pair<int, int>> listed;
    for (int i = 0; i <= list.last; ++i) {
        // Moves hold board coordinates offset by kBorder, so the offset is removed to compare them
        // with the diagram's coordinates.
        listed.insert({list.moves[i].x - kBorder, list.moves[i].y - kBorder});
        EXPECT_EQ(list.moves[i].score == 800, i < 2) << "open-four points first, at 800";
    }
    const std::set<std::pair<int, int>> expected = {{4, 7}, {8, 7},  {3, 7},
                                                    {9, 7}, {7, 10}, {8, 10}};
    EXPECT_EQ(listed, expected);
    // last == 5 means six moves, exactly the set above, with no duplicates.
    EXPECT_EQ(list.last, 5);
}

TEST_F(GenerateMoves, HashMoveComesFirst) {
    setUp(*ai, R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . X . . . .
        . . . . O X . . .
    )");
    const MoveList plain = generate();
    // The list is sorted by score, largest first, so the last entry is the weakest candidate.
    const ScoredMove weakest = plain.moves[plain.last];
    HashEntry& slot = ai->hashTable[ai->hashKey & ai->hashMask];

    // Another position's entry in the slot changes nothing.
    slot = {ai->tableKey() ^ 1, 1, Exact, int8_t(weakest.x), int8_t(weakest.y), 0};
    EXPECT_EQ(generate().moves[0].score, plain.moves[0].score);

    // With the matching key, the stored move comes first with score 2000. An unchanged `last`
    // shows it was moved to the front, not added a second time.
    slot.key = ai->tableKey();
    const MoveList list = generate();
    EXPECT_EQ(list.moves[0].x, weakest.x);
    EXPECT_EQ(list.moves[0].y, weakest.y);
    EXPECT_EQ(list.moves[0].score, 2000);
    EXPECT_EQ(list.last, plain.last);
}

TEST_F(GenerateMoves, WidthShrinksWithPlyAndKeepsTheBest) {
    setUp(*ai, R"(
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . X . . . . . . . O . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . O . . . . . . .
        . . . . . . . X . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . O . . . . . . . X . . .
    )");
    const MoveList root = generate();
    // last == 64 means the root list holds 65 moves.
    EXPECT_EQ(root.last, 64) << "more than 65 cells qualify; the root keeps 65";

    // Expected sizes: 45 moves at ply 10, 3 at ply 31, 1 at ply 32 and at ply 40. Each shorter
    // list must equal the first moves of the root list, so cutting the list keeps the best-scored
    // moves.
    for (int ply : {10, 31, 32, 40}) {
        ai->ply = ply;
        const MoveList list = generate();
        EXPECT_EQ(list.size(), ply == 10 ? 45 : ply == 31 ? 3 : 1) << "ply " << ply;
        for (int i = 0; i <= list.last; ++i) {
            EXPECT_EQ(list.moves[i].x, root.moves[i].x);
            EXPECT_EQ(list.moves[i].y, root.moves[i].y);
        }
    }
}

TEST_F(GenerateMoves, EqualScoresKeepRowMajorOrder) {
    setUp(*ai, R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . X . . . .
    )");
    const MoveList list = generate();
    int ties = 0;
    for (int i = 1; i <= list.last; ++i) {
        const ScoredMove a = list.moves[i - 1], b = list.moves[i];
        ASSERT_GE(a.score, b.score);
        if (a.score != b.score) continue;
        ++ties;
        EXPECT_TRUE(a.y < b.y || (a.y == b.y && a.x < b.x));
    }
    // Requiring more than ten ties keeps the row-major check from passing with nothing to compare.
    EXPECT_GT(ties, 10);
}

TEST_F(GenerateMoves, FallsBackToOneMoveWhenEveryCellScoresZero) {
    // Weights that cancel the built-in ones make every cell score 0.
    int32_t saved[kPatternCodes];
    // evalWeights is global, so it is saved here and written back below.
    std::copy(evalWeights, evalWeights + kPatternCodes, saved);
    for (int code = 0; code < kPatternCodes; ++code) evalWeights[code] = -defaultWeights[code];
    // buildCellScore rebuilds the cell-score table from evalWeights. It runs after the weights
    // change and again after they are restored, because changing the weights alone does not change
    // the table.
    buildCellScore();
    setUp(*ai, R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . X O . . .
    )");
    const MoveList list = generate();
    // The weights are restored before any check runs, so a failing expectation cannot leave
    // changed weights behind for later tests.
    std::copy(saved, saved + kPatternCodes, evalWeights);
    buildCellScore();

    // The first cell of the box, (1,0), has code None for X in some direction.
    expectSingle(list, {at(1, 0).x, at(1, 0).y, 0});
}

TEST_F(GenerateMoves, LargeBoardWithManyCandidatesKeepsTheBestSorted) {
    // Stones every third cell of every third row of a 24 x 24 board: most of the
    // 576 cells qualify, more than a move list holds.
    ai->limit = kMaxSize + kBorder;
    ai->resetGame();
    for (int y = 0; y < kMaxSize; y += 3) {
        for (int x = y % 2; x < kMaxSize; x += 3) ai->makeMove(at(x, y).x, at(x, y).y);
    }
    // makeMove advances the ply; setting it back to 0 gives the root width of 65 moves.
    ai->ply = 0;
    // With no five on the board, generateMoves takes the normal scoring path instead of returning
    // a single five move.
    ASSERT_EQ(ai->patternCount[ai->who][Five] + ai->patternCount[ai->opp][Five], 0);
    const MoveList list = generate();
    ASSERT_EQ(list.last, 64);
    for (int i = 0; i <= list.last; ++i) {
        EXPECT_TRUE(ai->isFree(list.moves[i].x, list.moves[i].y));
        if (i > 0) {
            EXPECT_GE(list.moves[i - 1].score, list.moves[i].score);
        }
    }
    // isConsistent checks that generating moves left the AI's internal state coherent.
    EXPECT_TRUE(ai->isConsistent());
}

}  // namespace
}  // namespace korvane
