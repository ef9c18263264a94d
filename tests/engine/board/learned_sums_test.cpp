#include <gtest/gtest.h>

#include <memory>

#include "engine/eval/learned_model.h"
#include "engine/search/reference/ai.h"
#include "engine/support/random_tables.h"
#include "engine/support/rule_tables.h"

namespace korvane {
namespace {

using test::randomTables;

// The kept value and threat state with either side to move against the model's reading
// of the board; isConsistent checks every cell's record.
void expectKeptSums(const AI& ai, int rule, const LearnedTables& t) {
    auto features = std::make_unique<PositionFeatures>();
    for (const int self : {BLACK, WHITE}) {
        extractFeatures(ai, rule, self, *features);
        ASSERT_EQ(ai.learnedThreatMask(self), features->threatMask) << "colour " << self;
        ASSERT_EQ(ai.learnedValue(self), learnedValue(t, *features)) << "colour " << self;
    }
    ASSERT_EQ(ai.learnedValue(), ai.learnedValue(ai.who));
    ASSERT_TRUE(ai.isConsistent());
}

// A random free cell, mostly inside the box around the stones so that lines fill up.
void randomFreeCell(const AI& ai, std::mt19937& random, int& x, int& y) {
    const bool box = ai.history.last >= 0 && random() % 8 != 0;
    const int x0 = box ? ai.xMin : kBorder, x1 = box ? ai.xMax : ai.limit;
    const int y0 = box ? ai.yMin : kBorder, y1 = box ? ai.yMax : ai.limit;
    do {
        x = x0 + int(random() % unsigned(x1 - x0));
        y = y0 + int(random() % unsigned(y1 - y0));
    } while (!ai.isFree(x, y));
}

// Random walks of moves and take-backs (more moves than take-backs, so that the board
// fills up to its middle game and beyond), then every stone taken back.
void randomWalk(AI& ai, int rule, const LearnedTables& t, std::mt19937& random, int steps) {
    for (int step = 0; step < steps; ++step) {
        if (ai.history.last >= 0 && random() % 3 == 0) {
            const ScoredMove m = ai.history.moves[ai.history.last];
            ai.unmakeMove(m.x, m.y);
        } else {
            int x, y;
            randomFreeCell(ai, random, x, y);
            ai.makeMove(x, y);
        }
        ASSERT_NO_FATAL_FAILURE(expectKeptSums(ai, rule, t)) << "step " << step;
    }
    while (ai.history.last >= 0) {
        const ScoredMove m = ai.history.moves[ai.history.last];
        ai.unmakeMove(m.x, m.y);
    }
    ASSERT_NO_FATAL_FAILURE(expectKeptSums(ai, rule, t));
}

TEST(LearnedSums, FollowRandomMovesAndTakeBacksOnBothBoardsUnderBothRules) {
    const auto tables = randomTables(35);
    for (const int rule : {0, 1}) {
        test::RuleTables patterns(rule);
        for (const int size : {15, 20}) {
            SCOPED_TRACE(testing::Message() << "rule " << rule << ", size " << size);
            auto ai = std::make_unique<AI>();
            ai->limit = size + kBorder;
            ai->resetGame();
            ai->attachLearned(tables.get(), rule);
            std::mt19937 random(unsigned(100 * rule + size));
            ASSERT_NO_FATAL_FAILURE(randomWalk(*ai, rule, *tables, random, 400));
        }
    }
}

// Attached in the middle of a game, after a change of rule (the stones played again
// under the new tables), and detached again: the reference engine's moves go on alone.
TEST(LearnedSums, AttachMidGameAndFollowARuleChange) {
    const auto freeStyle = randomTables(1), exact = randomTables(2);
    auto ai = std::make_unique<AI>();
    std::mt19937 random(7);
    for (int n = 0; n < 40; ++n) {
        int x, y;
        randomFreeCell(*ai, random, x, y);
        ai->makeMove(x, y);
    }
    ai->attachLearned(freeStyle.get(), 0);
    ASSERT_NO_FATAL_FAILURE(expectKeptSums(*ai, 0, *freeStyle));
    {
        test::RuleTables renju(kRuleRenju);
        ai->replayStones();
        ai->attachLearned(exact.get(), kRuleRenju);
        ASSERT_NO_FATAL_FAILURE(expectKeptSums(*ai, kRuleRenju, *exact));
        ASSERT_NO_FATAL_FAILURE(randomWalk(*ai, kRuleRenju, *exact, random, 60));
    }
    ai->attachLearned(nullptr, 0);
    EXPECT_EQ(ai->learnedTables(), nullptr);
    for (int n = 0; n < 10; ++n) {
        int x, y;
        randomFreeCell(*ai, random, x, y);
        ai->makeMove(x, y);
    }
    EXPECT_TRUE(ai->isConsistent());
}

}  // namespace
}  // namespace korvane
