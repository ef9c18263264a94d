/*
 * Tests the line patterns the reference engine keeps for each cell, direction and colour, and the
 * counts it keeps per colour and code. Random games with takebacks on three board sizes check
 * after every step that isConsistent agrees with a rebuild from the stones. Hand-made positions
 * check the codes that a lone stone, the wall, a distant stone and a double five produce. The last
 * two tests switch to the exact-five tables by holding a test::RuleTables object in scope and then
 * call replayStones, which must recompute the codes under the new rule while keeping the stones,
 * their order, the key and ply.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>

#include "engine/search/reference/ai.h"
#include "engine/support/position.h"
#include "engine/support/rule_tables.h"

namespace korvane {
namespace {

// A random free cell: mostly inside the candidate box, where lines fill up and
// patterns of every code arise, sometimes anywhere, so that edges get stones too.
std::pair<int, int> randomFreeCell(const AI& ai, std::mt19937& rng) {
    // Four times in five the cell comes from the candidate box, where lines fill up; otherwise it
    // comes from the whole playing area, so edges get stones too.
    const bool nearStones = ai.history.last >= 0 && rng() % 5 != 0;
    const int x0 = nearStones ? ai.xMin : kBorder, x1 = nearStones ? ai.xMax : ai.limit;
    const int y0 = nearStones ? ai.yMin : kBorder, y1 = nearStones ? ai.yMax : ai.limit;
    // Random tries stop after 64, and a crowded box then falls back to a scan. {0, 0} comes back
    // only when no cell is free, which the test never reaches because its games stop below a full
    // board.
    for (int attempt = 0; attempt < 64; ++attempt) {
        const int x = x0 + int(rng() % unsigned(x1 - x0));
        const int y = y0 + int(rng() % unsigned(y1 - y0));
        if (ai.isFree(x, y)) return {x, y};
    }
    for (int y = kBorder; y < ai.limit; ++y)
        for (int x = kBorder; x < ai.limit; ++x)
            if (ai.isFree(x, y)) return {x, y};
    return {0, 0};
}

class RandomPlay : public testing::TestWithParam<int> {};

// Games of random length with random takebacks; the derived state (line words, codes,
// counts, neighbours, box, key) must match a rebuild from the stones after every step.
TEST_P(RandomPlay, DerivedStateMatchesRebuildAfterEveryMoveAndTakeback) {
    const int size = GetParam();
    auto ai = std::make_unique<AI>();
    ai->limit = size + kBorder;
    std::mt19937 rng(size);
    int fivesSeen = 0;
    for (int game = 0; game < 300; ++game) {
        ai->resetGame();
        // A game has at most 60 stones and never more than the board's cells; on a board of 9, up
        // to 60 of its 81 cells are used.
        const int length = 1 + int(rng() % unsigned(std::min(60, size * size)));
        while (ai->history.last + 1 < length) {
            // One step in four takes back the last stone, so games go back and forth before
            // reaching their length.
            if (ai->history.last >= 0 && rng() % 4 == 0) {
                const ScoredMove last = ai->history.moves[ai->history.last];
                ai->unmakeMove(last.x, last.y);
            } else {
                const auto [x, y] = randomFreeCell(*ai, rng);
                ai->makeMove(x, y);
            }
            ASSERT_TRUE(ai->isConsistent()) << "size " << size << " game " << game;
        }
        // Summed over every game, the Five counts show that random play did reach cells where one
        // more stone completes five.
        fivesSeen += ai->patternCount[BLACK][Five] + ai->patternCount[WHITE][Five];
    }
    EXPECT_GT(fivesSeen, 0) << "the games never reached a four";
}

INSTANTIATE_TEST_SUITE_P(BoardSizes, RandomPlay, testing::Values(9, 15, 24));

TEST(LinePatterns, LoneStoneMakesTwosAlongItsFourLines) {
    auto ai = std::make_unique<AI>();
    ai->makeMove(11, 11);
    // The codes of the cells 1, 2, 3 and 4 steps from the lone stone, the same in every direction
    // and on both sides.
    const int byDistance[] = {live2l, live2l, Live2b, Sleep2};
    for (int d = 0; d < kDirections; ++d) {
        for (int k = 1; k <= 4; ++k) {
            for (int side : {-1, 1}) {
                const Cell& cell = ai->cells[11 + side * k * kDy[d]][11 + side * k * kDx[d]];
                for (int other = 0; other < kDirections; ++other) {
                    EXPECT_EQ(cell.pattern(BLACK, other), other == d ? byDistance[k - 1] : None)
                        << "direction " << d << " step " << side * k << " code direction " << other;
                    EXPECT_EQ(cell.pattern(WHITE, other), None);
                }
            }
        }
    }
    // Each distance covers 8 cells (four directions times two sides), so the 32 codes split into
    // 8, 8 and 16, with live2l's two distances giving the 16. Every other code, and all the white
    // counts, stay 0.
    const int32_t black[kPatternCodes] = {0, 8, 8, 16, 0, 0, 0, 0, 0, 0};
    for (int code = 1; code < kPatternCodes; ++code) {
        EXPECT_EQ(ai->patternCount[BLACK][code], black[code]) << "code " << code;
        EXPECT_EQ(ai->patternCount[WHITE][code], 0) << "code " << code;
    }
}

TEST(LinePatterns, WallBlocksLikeAnOpposingStone) {
    auto ai = std::make_unique<AI>();
    ai->makeMove(5, 10);
    // With the wall just left of x = 4, the cell between the wall and the stone becomes Sleep2 and
    // the cell on its right becomes Live2b, instead of the live2l a lone stone gives one step
    // away.
    EXPECT_EQ(ai->cells[10][4].pattern(BLACK, 0), Sleep2);
    EXPECT_EQ(ai->cells[10][6].pattern(BLACK, 0), Live2b);
}

TEST(LinePatterns, StoneFiveOrMoreCellsAwayLeavesTheOtherSideAlone) {
    auto ai = std::make_unique<AI>();
    for (int colour : {BLACK, WHITE}) {
        for (int d = 0; d < kDirections; ++d) {
            for (int distance : {5, 6}) {
                ai->resetGame();
                ai->makeMove(11, 11);
                // The extra white stone makes the distant stone black; without it the distant
                // stone is white, so both colours are covered.
                if (colour == BLACK) ai->makeMove(4, 5);  // off every line through (11, 11)
                Cell before[kGrid][kGrid];
                std::memcpy(before, ai->cells, sizeof(before));
                ai->makeMove(11 + distance * kDx[d], 11 + distance * kDy[d]);
                for (int k = 1; k <= 4; ++k) {
                    const int x = 11 - k * kDx[d], y = 11 - k * kDy[d];
                    // The cells 1 to 4 steps past the far side of the centre stone must keep every
                    // byte, because a new stone 5 or 6 steps away does not reach them.
                    EXPECT_EQ(std::memcmp(&before[y][x], &ai->cells[y][x], sizeof(Cell)), 0)
                        << "colour " << colour << " direction " << d << " distance " << distance
                        << " cell " << x << "," << y;
                }
            }
        }
    }
}

TEST(LinePatterns, CellCompletingTwoFivesCountsTwice) {
    auto ai = std::make_unique<AI>();
    test::setPosition(*ai, {
                               "....X",
                               "....X",
                               "....X",
                               "....X",
                               "XXXX.",
                           });
    // The diagram's empty corner lands at (8, 8), where one stone would complete both a row five
    // and a column five.
    const Cell& point = ai->cells[8][8];
    EXPECT_EQ(point.pattern(BLACK, 0), Five);
    EXPECT_EQ(point.pattern(BLACK, 1), Five);
    EXPECT_EQ(ai->patternCount[BLACK][Five], 2);
    EXPECT_TRUE(ai->isConsistent());
}

TEST(LinePatterns, ReplayedStonesFollowTheNewRule) {
    auto ai = std::make_unique<AI>();
    // The row starts at the left edge on row 10, so filling the gap at x = 7 makes six in a row,
    // which is a Five under the default free-style table.
    test::setPosition(*ai, {"XXX.XX"}, kBorder, 10);
    ASSERT_EQ(ai->cells[10][7].pattern(BLACK, 0), Five);
    const HistoryList stones = ai->history;
    const uint64_t key = ai->hashKey;
    // ply is set to a value that the replay must leave alone.
    ai->ply = 3;

    test::RuleTables exactFive(1);
    // Installing the exact-five tables leaves the stored codes stale until replayStones runs, and
    // isConsistent must catch that.
    EXPECT_FALSE(ai->isConsistent()) << "codes still follow the free-style table";
    ai->replayStones();
    EXPECT_TRUE(ai->isConsistent());
    // Under exact five, filling the gap makes six, so the cell no longer counts as a Five.
    EXPECT_EQ(ai->cells[10][7].pattern(BLACK, 0), None);
    EXPECT_EQ(ai->patternCount[BLACK][Five], 0);
    // The key depends only on the stones, and the replay keeps them in place in their original
    // order.
    EXPECT_EQ(ai->hashKey, key);
    EXPECT_EQ(ai->ply, 3);
    ASSERT_EQ(ai->history.last, stones.last);
    for (int i = 0; i <= stones.last; ++i) {
        EXPECT_EQ(ai->history.moves[i].x, stones.moves[i].x);
        EXPECT_EQ(ai->history.moves[i].y, stones.moves[i].y);
    }
}

// A takeback puts back the codes its stone found: after a replay those are the new
// rule's, not the ones the stones were first placed under.
TEST(LinePatterns, TakebacksAfterAReplayKeepTheNewRule) {
    auto ai = std::make_unique<AI>();
    // Each colour holds a row that becomes six through its gap; each takeback is checked against
    // the exact-five rebuild.
    test::setPosition(*ai, {"XXX.XX", "OOO.OO"}, kBorder, 10);
    test::RuleTables exactFive(1);
    ai->replayStones();
    while (ai->history.last >= 0) {
        const ScoredMove last = ai->history.moves[ai->history.last];
        ai->unmakeMove(last.x, last.y);
        ASSERT_TRUE(ai->isConsistent()) << ai->history.last + 1 << " stones left";
    }
}

}  // namespace
}  // namespace korvane
