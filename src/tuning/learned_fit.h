#pragma once

// Fits the learned evaluation and move order (engine/eval/learned_model.h) to recorded
// games: the value as a logistic of the evaluation against a blend of the game's result
// and the search value, the move order as a softmax over the cells near the stones
// against the searched best move. Single-threaded and seeded: the same games, options
// and seed give the same tables bit for bit.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/eval/learned_model.h"
#include "tuning/game_record.h"

namespace korvane {

class AI;

// One position of a game, as the fit reads it.
struct TrainingSample {
    uint32_t first;        // its first cell in TrainingSet::cells
    uint16_t count;        // its cells near the stones
    uint16_t threatMask;   // the joint threat state, side to move first
    int16_t best;          // the searched best move among its cells, or -1
    uint16_t handRank;     // that move's rank in Pro's hand-made cell order (0 = first)
    bool hasValue;         // a search value that is no proven result
    float result;          // the game's score for the side to move: 1, 1/2 or 0
    float searchValue;     // from the side to move
    float handValue;       // Pro's hand-made evaluation, from the side to move
    uint8_t recent[2][2];  // the latest stone's cell and the one before (x 0: none)
    // The board's pattern counts, the side to move's and the other side's.
    int16_t codeCounts[2][kPatternCodes];
};

struct TrainingSet {
    std::vector<CellFeature> cells;
    std::vector<TrainingSample> samples;

    std::span<const CellFeature> cellsOf(const TrainingSample& s) const {
        return {cells.data() + s.first, s.count};
    }
};

// Replays games on the engine's board and keeps the positions of one rule: those with a
// search behind the move and no five to make for either side.
class SampleCollector {
public:
    SampleCollector();
    ~SampleCollector();
    // Throws GameFileError when a stone of the game lands on a taken cell.
    void collect(const RecordedGame& game, TrainingSet& out);

private:
    void addSample(const RecordedGame& game, const RecordedMove& move, TrainingSet& out);

    std::unique_ptr<AI> ai;
    std::unique_ptr<PositionFeatures> features;
};

// The games held out for validation: a seeded shuffle picks round(fraction * count) of
// them (at least one when there are two or more).
std::vector<bool> heldOutGames(size_t count, double fraction, uint64_t seed);

// Adam's step and the weight decay per step on every weight (in logits).
struct StepSize {
    double rate;
    double l2;
};

struct FitOptions {
    // The weight of the game's result in the value target: 0, the search value alone,
    // made a value that searched far better than a blend (see docs/strength.md).
    double lambda = 0;
    // The value's many rare classes and threat states take small, damped steps; the move
    // order sees every cell of a position and takes larger ones.
    StepSize value{0.001, 1e-3};
    StepSize policy{0.01, 1e-4};
    int epochs = 20;
    int batch = 256;
    uint64_t seed = 1;
};

// The scale s (search-value units per logit) at which 1 / (1 + exp(-v / s)) fits the
// results best.
double fitSearchScale(const TrainingSet& set);

// Weights in logits, before quantisation.
struct FloatModel {
    double scale = 400;
    std::vector<double> value;   // tempo, value-self, value-other, threat, value-codes
    std::vector<double> policy;  // policy-self, policy-other, policy-line
    FloatModel();
};

// Sets the code weights to Pro's hand-made evaluation and the line table to its cell
// order (at the temperature that fits `set` best), the other tables to zero: a fit then
// starts from what the engine plays today. The model's scale must be set.
void startFromHand(const TrainingSet& set, FloatModel& model);
void fitValue(const TrainingSet& set, const FitOptions& options, FloatModel& model);
void fitPolicy(const TrainingSet& set, const FitOptions& options, FloatModel& model);
// The float model's value of a position in evaluation units, for the side to move.
double floatValue(const FloatModel& model, const PositionFeatures& features);
// Evaluation units are the search's: an entry is its weight times the scale, rounded.
LearnedTables quantise(const FloatModel& model);

struct Scores {
    double valueLoss = 0;   // mean cross-entropy against the blended target
    double searchLoss = 0;  // the same of the search value itself, for comparison
    double handLoss = 0;    // and of Pro's hand-made evaluation
    double policyLoss = 0;  // mean cross-entropy of the softmax against the best move
    double top1 = 0;        // share of positions whose best move is ordered first
    double top3 = 0;
    double handTop1 = 0;  // the same for Pro's hand-made cell order
    double handTop3 = 0;
    size_t valuePositions = 0;
    size_t policyPositions = 0;
};
Scores scoreFloat(const TrainingSet& set, const FloatModel& model, double lambda);
// The quantised tables read through the engine's integer evaluation.
Scores scoreTables(const TrainingSet& set, const LearnedTables& tables, double lambda);

}  // namespace korvane
