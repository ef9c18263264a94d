#include "tuning/learned_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/search/reference/ai.h"

namespace korvane {
namespace {

// A game whose labels the model can learn: each side plays the cell with the greatest sum
// of its shapes (twice its own, once the other side's; a function of the two classes)
// three times in four, a random near cell otherwise, and the value is the reference
// engine's evaluation.
RecordedGame syntheticGame(AI& ai, uint64_t& seed, PositionFeatures& f) {
    auto random = [&seed] {
        return (seed = seed * 6364136223846793005ull + 1442695040888963407ull) >> 33;
    };
    RecordedGame game;
    ai.limit = game.size + kBorder;
    ai.resetGame();
    game.opening = {{7, 7}};
    ai.makeMove(kBorder + 7, kBorder + 7);
    const CellClassTable& classes = cellClasses();
    while (game.winner == 0 && ai.history.size() < 120) {
        extractFeatures(ai, 0, ai.who, f);
        int best = 0, bestScore = -1;
        for (int i = 0; i < f.count; ++i) {
            int score = 0;
            for (int d = 0; d < 4; ++d)
                score +=
                    2 * classes.shapes[f.cells[i].self][d] + classes.shapes[f.cells[i].other][d];
            if (score > bestScore) best = i, bestScore = score;
        }
        const int played = random() % 4 == 0 ? int(random() % uint64_t(f.count)) : best;
        const CellFeature p = f.cells[played], b = f.cells[best];
        game.moves.push_back(
            {{p.x - kBorder, p.y - kBorder}, true, ai.evaluate(), {b.x - kBorder, b.y - kBorder}});
        const int mover = ai.who;
        const bool five = ai.cells[p.y][p.x].hasPattern(mover, Five);
        ai.makeMove(p.x, p.y);
        if (five) game.winner = mover;
    }
    return game;
}

std::vector<RecordedGame> syntheticGames(AI& ai, PositionFeatures& f) {
    uint64_t seed = 3;
    std::vector<RecordedGame> games;
    for (int i = 0; i < 60; ++i) games.push_back(syntheticGame(ai, seed, f));
    return games;
}

struct FitRun {
    Scores untrained, start, fitted, quantised;
    FloatModel model;
    std::unique_ptr<LearnedTables> tables;
};

FitRun trainOnce(const std::vector<RecordedGame>& games) {
    const std::vector<bool> held = heldOutGames(games.size(), 0.2, 7);
    EXPECT_EQ(std::count(held.begin(), held.end(), true), 12);
    TrainingSet train, validation;
    SampleCollector collector;
    for (size_t i = 0; i < games.size(); ++i)
        collector.collect(games[i], held[i] ? validation : train);
    FitOptions options;
    options.epochs = 6;
    options.batch = 64;
    FloatModel model;
    model.scale = fitSearchScale(train);
    FitRun run;
    run.untrained = scoreFloat(validation, model, options.lambda);
    FloatModel hand = model;
    startFromHand(train, hand);
    run.start = scoreFloat(validation, hand, options.lambda);
    fitValue(train, options, model);
    fitPolicy(train, options, model);
    run.fitted = scoreFloat(validation, model, options.lambda);
    run.model = model;
    run.tables = std::make_unique<LearnedTables>(quantise(model));
    run.quantised = scoreTables(validation, *run.tables, options.lambda);
    return run;
}

TEST(LearnedFit, ATinyRunLowersTheHeldOutLossesAndRepeatsBitForBit) {
    auto ai = std::make_unique<AI>();
    auto features = std::make_unique<PositionFeatures>();
    const std::vector<RecordedGame> games = syntheticGames(*ai, *features);

    const FitRun first = trainOnce(games);
    ASSERT_GT(first.untrained.valuePositions, 100u);
    EXPECT_LT(first.fitted.valueLoss, first.untrained.valueLoss);
    EXPECT_LT(first.fitted.policyLoss, first.untrained.policyLoss);
    EXPECT_GT(first.fitted.top1, first.untrained.top1);
    // The line tables alone express Pro's hand-made cell order (ties aside).
    EXPECT_NEAR(first.start.top1, first.start.handTop1, 0.02);
    EXPECT_LT(first.start.policyLoss, first.untrained.policyLoss);
    // The engine's integer arithmetic on the int16 tables agrees with the float model.
    EXPECT_NEAR(first.quantised.valueLoss, first.fitted.valueLoss, 0.005);
    EXPECT_NEAR(first.quantised.policyLoss, first.fitted.policyLoss, 0.01);

    const FitRun second = trainOnce(games);
    EXPECT_EQ(std::memcmp(first.tables.get(), second.tables.get(), sizeof(LearnedTables)), 0);
}

// The value the engine keeps on its board through its moves equals the trainer's float
// model on the positions of a game, to within the rounding of the tables' entries.
TEST(LearnedFit, TheEngineEvaluatesAsTheTrainersModel) {
    auto ai = std::make_unique<AI>();
    auto features = std::make_unique<PositionFeatures>();
    const std::vector<RecordedGame> games = syntheticGames(*ai, *features);
    const FitRun run = trainOnce(games);

    ai->attachLearned(run.tables.get(), 0);
    int checked = 0;
    for (size_t g = 0; g < 5; ++g) {
        ai->resetGame();
        for (const WirePoint p : games[g].opening) ai->makeMove(toInternal(p).x, toInternal(p).y);
        for (const RecordedMove& move : games[g].moves) {
            extractFeatures(*ai, 0, ai->who, *features);
            // Each entry is off by at most half a step of 1/kValueFraction of a unit; the
            // code weights count once per (cell, direction).
            double terms = 2 + 2.0 * features->count;
            for (const auto& side : features->codeCounts)
                for (const int32_t n : side) terms += n;
            const double bound = terms * 0.5 / kValueFraction + 1;
            ASSERT_NEAR(ai->learnedValue(), floatValue(run.model, *features), bound)
                << "game " << g << ", move " << checked;
            ++checked;
            ai->makeMove(toInternal(move.cell).x, toInternal(move.cell).y);
        }
    }
    EXPECT_GT(checked, 50);
}

}  // namespace
}  // namespace korvane
