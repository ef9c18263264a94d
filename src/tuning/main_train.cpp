// korvane-train [options] GAME-FILE...: fits the learned evaluation and move order to
// recorded games (tuning/game_record.h) and writes the tables (engine/eval/learned_model.h).
//   --out FILE     the tables (default learned-model.txt)
//   --seed N       the held-out games and the order of the samples (default 1)
//   --holdout F    the share of the games held out for validation (default 0.05)
//   --epochs N     passes over the training positions (default 20)
//   --lambda L     the weight of the game's result in the value target (default 0: the
//                  search value alone)
//   --value-rate R, --value-l2 X    the value's Adam step and weight decay per step
//                                  (default 0.001 and 0.001)
//   --policy-rate R, --policy-l2 X  the move order's (default 0.01 and 0.0001)
//   --batch N      positions per step (default 256)
//   --from-zero    start every table at zero instead of at Pro's hand-made evaluation
//                  and cell order
// One table set per rule (free-style, exact five); a rule without games gets zeros. A
// GAME-FILE of "-" is the standard input (`zcat games.txt.gz | korvane-train -`).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "tuning/learned_fit.h"

namespace {

using namespace korvane;

struct Arguments {
    FitOptions fit;
    double holdout = 0.05;
    bool fromHand = true;
    std::string out = "learned-model.txt";
    std::vector<std::string> files;
};

[[noreturn]] void usage(const char* problem) {
    std::fprintf(stderr,
                 "korvane-train: %s\nusage: korvane-train [--out FILE] [--seed N] [--holdout F] "
                 "[--epochs N] [--lambda L] [--value-rate R] [--value-l2 X] [--policy-rate R] "
                 "[--policy-l2 X] [--batch N] [--from-zero] "
                 "GAME-FILE...\n",
                 problem);
    std::exit(2);
}

double number(const char* text, double low, double high) {
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    if (end == text || *end != '\0' || !(v >= low && v <= high)) usage("bad option value");
    return v;
}

Arguments parseArguments(int argc, char** argv) {
    Arguments a;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--", 0) != 0) {
            a.files.push_back(arg);
            continue;
        }
        if (arg == "--from-zero") {
            a.fromHand = false;
            continue;
        }
        if (i + 1 >= argc) usage("an option lacks its value");
        const char* v = argv[++i];
        if (arg == "--out")
            a.out = v;
        else if (arg == "--seed")
            a.fit.seed = uint64_t(number(v, 0, 1e18));
        else if (arg == "--holdout")
            a.holdout = number(v, 0, 0.5);
        else if (arg == "--epochs")
            a.fit.epochs = int(number(v, 0, 100000));
        else if (arg == "--lambda")
            a.fit.lambda = number(v, 0, 1);
        else if (arg == "--value-rate")
            a.fit.value.rate = number(v, 0, 10);
        else if (arg == "--value-l2")
            a.fit.value.l2 = number(v, 0, 10);
        else if (arg == "--policy-rate")
            a.fit.policy.rate = number(v, 0, 10);
        else if (arg == "--policy-l2")
            a.fit.policy.l2 = number(v, 0, 10);
        else if (arg == "--batch")
            a.fit.batch = int(number(v, 1, 1e6));
        else
            usage(("unknown option " + arg).c_str());
    }
    if (a.files.empty()) usage("no game files");
    return a;
}

void report(const char* what, const Scores& s) {
    std::printf(
        "  %-22s value loss %.5f (%zu positions), policy loss %.4f, top-1 %.1f%%, top-3 %.1f%%"
        " (%zu positions)\n",
        what, s.valueLoss, s.valuePositions, s.policyLoss, 100 * s.top1, 100 * s.top3,
        s.policyPositions);
}

// Fits one rule's tables; returns them.
LearnedTables fitRule(int rule, const std::vector<RecordedGame>& games, const Arguments& a) {
    if (games.empty()) {
        std::printf("rule %d: no games, the tables stay untrained\n", rule);
        return LearnedTables();
    }
    const std::vector<bool> held = heldOutGames(games.size(), a.holdout, a.fit.seed);
    TrainingSet train, validation;
    SampleCollector collector;
    for (size_t i = 0; i < games.size(); ++i)
        collector.collect(games[i], held[i] ? validation : train);
    FloatModel model;
    std::printf("rule %d: %zu games (%zu held out), %zu training positions, %zu held-out\n", rule,
                games.size(), size_t(std::count(held.begin(), held.end(), true)),
                train.samples.size(), validation.samples.size());
    model.scale = fitSearchScale(train);
    if (a.fromHand) startFromHand(train, model);
    report("held out, start:", scoreFloat(validation, model, a.fit.lambda));
    fitValue(train, a.fit, model);
    fitPolicy(train, a.fit, model);
    const LearnedTables tables = quantise(model);
    std::printf("  search-value scale %.1f\n", model.scale);
    report("training, fitted:", scoreFloat(train, model, a.fit.lambda));
    FloatModel untrained;
    untrained.scale = model.scale;
    report("held out, untrained:", scoreFloat(validation, untrained, a.fit.lambda));
    report("held out, fitted:", scoreFloat(validation, model, a.fit.lambda));
    const Scores quantised = scoreTables(validation, tables, a.fit.lambda);
    report("held out, int16 tables:", quantised);
    std::printf(
        "  %-22s value loss %.5f; Pro's evaluation %.5f; Pro's cell order: top-1 %.1f%%, "
        "top-3 %.1f%%\n",
        "held out, search:", quantised.searchLoss, quantised.handLoss, 100 * quantised.handTop1,
        100 * quantised.handTop3);
    return tables;
}

}  // namespace

int main(int argc, char** argv) {
    const Arguments a = parseArguments(argc, argv);
    std::vector<RecordedGame> byRule[2];
    auto model = std::make_unique<LearnedModel>();
    try {
        for (const std::string& file : a.files) {
            std::vector<RecordedGame> games =
                file == "-" ? readGames(std::cin, "standard input") : readGameFile(file);
            for (RecordedGame& g : games) byRule[g.rule].push_back(std::move(g));
        }
        for (int rule = 0; rule < 2; ++rule) model->rules[rule] = fitRule(rule, byRule[rule], a);
    } catch (const GameFileError& e) {
        std::fprintf(stderr, "korvane-train: %s\n", e.what());
        return 1;
    }
    std::ofstream out(a.out);
    writeModel(out, *model);
    out.close();
    if (!out) {
        std::fprintf(stderr, "korvane-train: cannot write %s\n", a.out.c_str());
        return 1;
    }
    std::printf("tables written to %s\n", a.out.c_str());
}
