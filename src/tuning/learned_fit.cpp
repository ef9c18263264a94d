/*
 * Fits and scores the learned value and move-order tables from replayed games. SampleCollector
 * replays each game on the reference AI and appends one sample per searched position to a
 * TrainingSet: every sample's cells sit in one shared flat vector, and the sample holds their
 * range. fitValue and fitPolicy run seeded mini-batch Adam over flat double vectors laid out by
 * the offsets below, usually after startFromHand has set their starting weights. quantise rounds
 * those vectors into int16 tables. scoreFloat and scoreTables compute the same figures through
 * scoreWith, so the float model and its quantised tables can be compared directly. Every random
 * choice draws on a splitMix state started from a given seed, so runs repeat exactly.
 */
#include "tuning/learned_fit.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/board/pattern_table.h"
#include "engine/eval/weights.h"
#include "engine/search/pro/pro_weights.h"
#include "engine/search/reference/ai.h"

namespace korvane {

namespace {

// Offsets of the tables in FloatModel's vectors.
constexpr int kTempo = 0;
// Value vector layout: tempo at 0, then the self-class table, the other-class table, the
// threat-state table, and the pattern codes of both sides; kValueWeights is the total length and
// the size FloatModel allocates.
constexpr int kValueSelf = 1;
constexpr int kValueOther = kValueSelf + kCellClasses;
constexpr int kThreat = kValueOther + kCellClasses;
constexpr int kValueCodes = kThreat + kThreatStates;
constexpr int kValueWeights = kValueCodes + 2 * kPatternCodes;
// Policy vector layout: self classes, other classes, the line code-pair table, then one
// recent-offset table for each of the two latest stones.
constexpr int kPolicySelf = 0;
constexpr int kPolicyOther = kCellClasses;
constexpr int kPolicyLine = 2 * kCellClasses;
constexpr int kPolicyRecent = kPolicyLine + kCodePairs;
constexpr int kPolicyWeights = kPolicyRecent + 2 * kRecentOffsets;

// Advances the caller's state in place, so successive shuffles keep drawing on one stream instead
// of restarting it.
uint64_t splitMix(uint64_t& state) {
    uint64_t z = state += 0x9E3779B97F4A7C15ull;
    z = (z ^ z >> 30) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ z >> 27) * 0x94D049BB133111EBull;
    return z ^ z >> 31;
}

// Fisher-Yates with a generator of our own, so the order is the same on every library.
template <typename T>
void shuffle(std::vector<T>& items, uint64_t& state) {
    // Swaps slot i-1 with a pick in 0..i-1 for i from the size down to 2; empty and one-element
    // vectors stay untouched.
    for (size_t i = items.size(); i > 1; --i) std::swap(items[i - 1], items[splitMix(state) % i]);
}

double logistic(double x) {
    return 1 / (1 + std::exp(-x));
}

// The clamp keeps the logs finite when the logit saturates: a logit of 50 rounds p to 1, and
// clamping to 1 - 1e-12 gives a large but finite loss instead of infinity.
double crossEntropy(double target, double logit) {
    const double p = std::clamp(logistic(logit), 1e-12, 1 - 1e-12);
    return -(target * std::log(p) + (1 - target) * std::log(1 - p));
}

// lambda 1 uses the game result alone and lambda 0 the squashed search value alone; with lambda 0,
// a search value of 400 at scale 400 gives logistic(1), about 0.731.
double valueTarget(const TrainingSample& s, double scale, double lambda) {
    return lambda * s.result + (1 - lambda) * logistic(s.searchValue / scale);
}

// The minimum of a unimodal `loss` on [low, high].
template <typename Loss>
double goldenSection(Loss loss, double low, double high) {
    // Each pass keeps about 0.618 of the interval, so 60 passes shrink [10, 20000] to a width of
    // roughly 6e-9; the loss is evaluated twice per pass, since no value is reused.
    const double ratio = (std::sqrt(5.0) - 1) / 2;
    for (int i = 0; i < 60; ++i) {
        const double a = high - ratio * (high - low);
        const double b = low + ratio * (high - low);
        if (loss(a) < loss(b))
            high = b;
        else
            low = a;
    }
    return (low + high) / 2;
}

// Rank of entry `best` when sorted by score, highest first, ties in scan order.
int rankOf(std::span<const double> scores, int best) {
    // Counts the entries placed before `best`: those scoring higher, and equal ones earlier in the
    // scan. For scores {2, 5, 5} and best 2, only index 1 counts, so the rank is 1.
    int rank = 0;
    for (int i = 0; i < int(scores.size()); ++i)
        rank += scores[i] > scores[best] || (scores[i] == scores[best] && i < best);
    return rank;
}

// Softmax of `logits` in place.
void softmax(std::vector<double>& logits) {
    // Subtracting the maximum keeps exp from overflowing, and since the top entry becomes exp(0) =
    // 1 the sum is at least 1; the input must be non-empty for max_element to be read.
    const double top = *std::max_element(logits.begin(), logits.end());
    double sum = 0;
    for (double& x : logits) sum += x = std::exp(x - top);
    for (double& x : logits) x /= sum;
}

// Adam with bias correction; `t` counts steps taken. The weight decay is added to the gradient as
// an L2 term before the moments are updated.
class Adam {
public:
    explicit Adam(size_t n) : moment(n), square(n) {}
    void step(std::vector<double>& w, std::vector<double>& gradient, double rate, double l2) {
        constexpr double kBeta1 = 0.9, kBeta2 = 0.999, kEpsilon = 1e-8;
        ++t;
        // Bias corrections: at t = 1, c1 is 0.1, so moment / c1 equals the gradient itself and
        // each weight moves by about `rate` in the direction opposite its gradient.
        const double c1 = 1 - std::pow(kBeta1, t), c2 = 1 - std::pow(kBeta2, t);
        for (size_t i = 0; i < w.size(); ++i) {
            const double g = gradient[i] + l2 * w[i];
            moment[i] = kBeta1 * moment[i] + (1 - kBeta1) * g;
            square[i] = kBeta2 * square[i] + (1 - kBeta2) * g * g;
            w[i] -= rate * (moment[i] / c1) / (std::sqrt(square[i] / c2) + kEpsilon);
            // Zeroing here lets fitBatches reuse one gradient vector, summing the next batch into
            // it from nothing.
            gradient[i] = 0;
        }
    }

private:
    std::vector<double> moment, square;
    int t = 0;
};

// Seeded mini-batch Adam over the samples `use` accepts; `addGradient` adds one sample's
// gradient (already divided by the batch size) to the vector.
template <typename Use, typename AddGradient>
void fitBatches(const TrainingSet& set, const FitOptions& o, StepSize step,
                std::vector<double>& weights, Use use, AddGradient addGradient) {
    // Only the indices of accepted samples enter `order`, so rejected samples never reach any
    // batch.
    std::vector<uint32_t> order;
    for (uint32_t i = 0; i < set.samples.size(); ++i)
        if (use(set.samples[i])) order.push_back(i);
    // One state serves all epochs: each epoch's shuffle continues the stream, so epochs see
    // different orders while a rerun with the same seed sees the same ones.
    uint64_t state = o.seed;
    Adam adam(weights.size());
    std::vector<double> gradient(weights.size());
    for (int epoch = 0; epoch < o.epochs; ++epoch) {
        shuffle(order, state);
        // The last batch may be short, and its share is 1 over its own length, so each step uses a
        // mean gradient; 600 samples with batch 256 give batches of 256, 256 and 88.
        for (size_t start = 0; start < order.size(); start += size_t(o.batch)) {
            const size_t end = std::min(order.size(), start + size_t(o.batch));
            const double share = 1.0 / double(end - start);
            for (size_t k = start; k < end; ++k)
                addGradient(set.samples[order[k]], share, weights, gradient);
            adam.step(weights, gradient, step.rate, step.l2);
        }
    }
}

// Calls `use` with the policy weight of each latest stone that `c` lies near.
template <typename Use>
void forRecent(const TrainingSample& s, const CellFeature& c, Use use) {
    // k 0 is the latest stone and k 1 the one before; a zero x marks an empty slot, and an entry
    // is used only when recentOffset gives a non-negative index.
    for (int k = 0; k < 2; ++k) {
        const int at = recentOffset(c.x - s.recent[k][0], c.y - s.recent[k][1]);
        if (s.recent[k][0] != 0 && at >= 0) use(kPolicyRecent + k * kRecentOffsets + at);
    }
}

// Sums tempo, the threat state, each side's code counts times their weights (code 0 skipped) and
// each cell's self and other class weights. Templated on the count type so sample counts and
// PositionFeatures counts go through one formula, keeping training and floatValue in step.
template <typename Count>
double valueLogit(std::span<const CellFeature> cells, int threatMask,
                  const Count (&codeCounts)[2][kPatternCodes], const std::vector<double>& w) {
    double a = w[kTempo] + w[size_t(kThreat + threatMask)];
    for (int side = 0; side < 2; ++side)
        for (int code = 1; code < kPatternCodes; ++code)
            a += w[size_t(kValueCodes + side * kPatternCodes + code)] * codeCounts[side][code];
    for (const CellFeature& c : cells) a += w[kValueSelf + c.self] + w[kValueOther + c.other];
    return a;
}

double floatValueLogit(const TrainingSet& set, const TrainingSample& s,
                       const std::vector<double>& w) {
    return valueLogit(set.cellsOf(s), s.threatMask, s.codeCounts, w);
}

void floatPolicyLogits(const TrainingSet& set, const TrainingSample& s,
                       const std::vector<double>& w, std::vector<double>& logits) {
    // One logit per cell, in cellsOf order, so an index into `logits` matches the sample's `best`.
    logits.clear();
    for (const CellFeature& c : set.cellsOf(s)) {
        double a = w[kPolicySelf + c.self] + w[kPolicyOther + c.other];
        for (const uint8_t pair : c.pairs) a += w[kPolicyLine + pair];
        forRecent(s, c, [&](int entry) { a += w[size_t(entry)]; });
        logits.push_back(a);
    }
}

// The figures of a model given its value logit and its cell logits per sample.
template <typename ValueLogit, typename CellLogits>
Scores scoreWith(const TrainingSet& set, double scale, double lambda, ValueLogit valueLogit,
                 CellLogits cellLogits) {
    // Value figures cover samples with hasValue, and policy figures cover samples with a best
    // move; the model, the raw search value and the hand evaluation are all measured against one
    // target.
    Scores r;
    std::vector<double> logits;
    for (const TrainingSample& s : set.samples) {
        if (s.hasValue) {
            const double target = valueTarget(s, scale, lambda);
            r.valueLoss += crossEntropy(target, valueLogit(s));
            r.searchLoss += crossEntropy(target, s.searchValue / scale);
            r.handLoss += crossEntropy(target, s.handValue / scale);
            ++r.valuePositions;
        }
        // A sample whose best move is not among its cells still counts toward the value figures
        // above.
        if (s.best < 0) continue;
        cellLogits(s, logits);
        const int rank = rankOf(logits, s.best);
        r.top1 += rank == 0;
        r.top3 += rank < 3;
        r.handTop1 += s.handRank == 0;
        r.handTop3 += s.handRank < 3;
        softmax(logits);
        // The floor of 1e-300 keeps log from reaching minus infinity when the softmax underflows
        // to zero.
        r.policyLoss -= std::log(std::max(logits[size_t(s.best)], 1e-300));
        ++r.policyPositions;
    }
    // Taking at least 1 leaves every figure at zero, rather than dividing by zero, when a set has
    // no positions of a kind.
    const double v = double(std::max<size_t>(r.valuePositions, 1));
    const double p = double(std::max<size_t>(r.policyPositions, 1));
    r.valueLoss /= v, r.searchLoss /= v, r.handLoss /= v;
    r.policyLoss /= p, r.top1 /= p, r.top3 /= p, r.handTop1 /= p, r.handTop3 /= p;
    return r;
}

int16_t toInt16(double x) {
    // Rounds, then saturates at the int16 range: 40000.4 becomes 32767.
    return int16_t(std::clamp<double>(std::round(x), INT16_MIN, INT16_MAX));
}

// Pro's hand-made cell order, per line: twice one's own share and the other side's, a
// code's share twice its built-in weight.
double handOrderShare(int pair) {
    // A pair index is first code times kPatternCodes plus second code, so it reads as 4 times the
    // first code's weight plus 2 times the second's.
    return 4.0 * defaultWeights[pair / kPatternCodes] + 2.0 * defaultWeights[pair % kPatternCodes];
}

// The side to move's score of the game.
float resultFor(const RecordedGame& game, int side) {
    // A winner of 0 is a draw, worth a half to either side.
    return game.winner == 0 ? 0.5f : game.winner == side ? 1.0f : 0.0f;
}

}  // namespace

SampleCollector::SampleCollector()
    : ai(std::make_unique<AI>()), features(std::make_unique<PositionFeatures>()) {}
SampleCollector::~SampleCollector() = default;

void SampleCollector::collect(const RecordedGame& game, TrainingSet& out) {
    // The board's pattern codes (and Pro's cell order read from them) follow the rule.
    if (ruleValue != game.rule) {
        // ruleValue persists across calls, so a run of games under one rule rebuilds the tables
        // only once.
        ruleValue = game.rule;
        buildPatternTables(game.rule);
    }
    ai->limit = game.size + kBorder;
    ai->resetGame();
    auto play = [this](WirePoint p) {
        const ScoredMove m = toInternal(p);
        // The check comes before makeMove, so an unplayable record throws with this game's earlier
        // samples already appended to `out`.
        if (!ai->isFree(m.x, m.y)) throw GameFileError("a stone on a taken cell");
        ai->makeMove(m.x, m.y);
    };
    for (const WirePoint p : game.opening) play(p);
    for (const RecordedMove& move : game.moves) {
        // The sample is taken before its move is played, so the features and ai->who describe the
        // position that was searched.
        if (move.searched) addSample(game, move, out);
        play(move.cell);
    }
}

void SampleCollector::addSample(const RecordedGame& game, const RecordedMove& move,
                                TrainingSet& out) {
    PositionFeatures& f = *features;
    extractFeatures(*ai, game.rule, ai->who, f);
    // The five-threat bit of each side: bit ThreatFive-1 for the side to move and the same bit
    // shifted kThreatKinds-1 places for the other side, matching the per-side packing of
    // threatMask.
    constexpr int kFiveBits = 1 << (ThreatFive - 1) | 1 << (ThreatFive - 1 + kThreatKinds - 1);
    if (f.count == 0 || (f.threatMask & kFiveBits) != 0) return;
    TrainingSample s{};
    s.first = uint32_t(out.cells.size());
    s.count = uint16_t(f.count);
    s.threatMask = uint16_t(f.threatMask);
    s.best = -1;
    // Proven results (|value| at least kDecided) are kept out of the value fit.
    s.hasValue = std::abs(move.value) < kDecided;
    s.result = resultFor(game, ai->who);
    s.searchValue = float(move.value);
    s.handValue = float(handEvaluation(*ai));
    for (int side = 0; side < 2; ++side)
        for (int code = 0; code < kPatternCodes; ++code)
            s.codeCounts[side][code] = int16_t(f.codeCounts[side][code]);
    // k stops at history.last so that only stones on the board are read; slots left unfilled stay
    // zero from the value-initialised sample.
    for (int k = 0; k < 2 && k <= ai->history.last; ++k) {
        const ScoredMove stone = ai->history.moves[ai->history.last - k];
        s.recent[k][0] = uint8_t(stone.x), s.recent[k][1] = uint8_t(stone.y);
    }
    // Pro's hand-order score per cell, used only to rank the searched best move for comparison.
    std::vector<double> hand(size_t(f.count));
    const ScoredMove best = toInternal(move.best);
    for (int i = 0; i < f.count; ++i) {
        const CellFeature c = f.cells[i];
        for (const uint8_t pair : c.pairs) hand[size_t(i)] += handOrderShare(pair);
        // When the best move lies outside these cells, best stays -1 and the sample serves the
        // value fit alone.
        if (c.x == best.x && c.y == best.y) s.best = int16_t(i);
        out.cells.push_back(c);
    }
    s.handRank = s.best < 0 ? 0 : uint16_t(rankOf(hand, s.best));
    out.samples.push_back(s);
}

std::vector<bool> heldOutGames(size_t count, double fraction, uint64_t seed) {
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), size_t(0));
    // `seed` is a by-value copy, so the caller's seed is not advanced.
    shuffle(order, seed);
    size_t held = size_t(std::lround(fraction * double(count)));
    // For two or more games, the clamp leaves at least one game on each side of the split: 10
    // games at fraction 1 hold out 9, and at 0.05, lround(0.5) gives 1.
    if (count >= 2) held = std::clamp<size_t>(held, 1, count - 1);
    std::vector<bool> out(count, false);
    for (size_t i = 0; i < held && i < count; ++i) out[order[i]] = true;
    return out;
}

double fitSearchScale(const TrainingSet& set) {
    // Fits against the raw game result, not the blended target, and sums rather than averages,
    // which does not move the minimum.
    auto loss = [&set](double scale) {
        double sum = 0;
        for (const TrainingSample& s : set.samples)
            if (s.hasValue) sum += crossEntropy(s.result, s.searchValue / scale);
        return sum;
    };
    // The loss is unimodal in the scale.
    return goldenSection(loss, 10, 20000);
}

// Both vectors start all zero at their layout sizes.
FloatModel::FloatModel() : value(kValueWeights), policy(kPolicyWeights) {}

void fitValue(const TrainingSet& set, const FitOptions& options, FloatModel& model) {
    const double scale = model.scale;
    fitBatches(
        set, options, options.value, model.value,
        [](const TrainingSample& s) { return s.hasValue; },
        [&](const TrainingSample& s, double share, const std::vector<double>& w,
            std::vector<double>& g) {
            // For a logistic output with cross-entropy, the gradient with respect to the logit is
            // the prediction minus the target, scaled here by the batch share.
            const double error = share * (logistic(floatValueLogit(set, s, w)) -
                                          valueTarget(s, scale, options.lambda));
            g[kTempo] += error;
            g[kThreat + s.threatMask] += error;
            // Each code weight entered the logit multiplied by its count, so its gradient is the
            // error times that count; code 0 is skipped here as in valueLogit, so its weights keep
            // their zero start.
            for (int side = 0; side < 2; ++side)
                for (int code = 1; code < kPatternCodes; ++code)
                    g[size_t(kValueCodes + side * kPatternCodes + code)] +=
                        error * s.codeCounts[side][code];
            for (const CellFeature& c : set.cellsOf(s)) {
                // A class found on several cells gathers the error once per cell.
                g[kValueSelf + c.self] += error;
                g[kValueOther + c.other] += error;
            }
        });
}

void fitPolicy(const TrainingSet& set, const FitOptions& options, FloatModel& model) {
    // One buffer is reused for every sample's logits and probabilities.
    std::vector<double> p;
    fitBatches(
        set, options, options.policy, model.policy,
        [](const TrainingSample& s) { return s.best >= 0; },
        [&](const TrainingSample& s, double share, const std::vector<double>& w,
            std::vector<double>& g) {
            floatPolicyLogits(set, s, w, p);
            softmax(p);
            const std::span<const CellFeature> cells = set.cellsOf(s);
            for (size_t i = 0; i < cells.size(); ++i) {
                // Softmax cross-entropy gradient: each cell's probability minus 1 for the best
                // cell and minus 0 for the rest.
                const double error = share * (p[i] - (int(i) == s.best ? 1.0 : 0.0));
                g[kPolicySelf + cells[i].self] += error;
                g[kPolicyOther + cells[i].other] += error;
                for (const uint8_t pair : cells[i].pairs) g[kPolicyLine + pair] += error;
                forRecent(s, cells[i], [&](int entry) { g[size_t(entry)] += error; });
            }
        });
}

void startFromHand(const TrainingSet& set, FloatModel& model) {
    const ProWeights& w = kProWeights;
    // Dividing by the scale turns evaluation units into logits; the other side's code weights are
    // negated because they count against the side to move.
    model.value[kTempo] = w.tempo / model.scale;
    for (int code = 1; code < kPatternCodes; ++code) {
        model.value[size_t(kValueCodes + code)] = w.mine[code] / model.scale;
        model.value[size_t(kValueCodes + kPatternCodes + code)] = -w.theirs[code] / model.scale;
    }
    // The hand order's scores are ranks, not logits: the temperature that fits best.
    std::vector<double> logits;
    // Scores each temperature by the summed policy cross-entropy of the scaled hand order,
    // searched on [1e-4, 1]; `logits` is captured by reference and reused.
    auto loss = [&](double temperature) {
        double sum = 0;
        for (const TrainingSample& s : set.samples) {
            if (s.best < 0) continue;
            logits.clear();
            for (const CellFeature& c : set.cellsOf(s)) {
                double a = 0;
                for (const uint8_t pair : c.pairs) a += temperature * handOrderShare(pair);
                logits.push_back(a);
            }
            softmax(logits);
            sum -= std::log(std::max(logits[size_t(s.best)], 1e-300));
        }
        return sum;
    };
    const double temperature = goldenSection(loss, 1e-4, 1.0);
    // Only the line table is set; the self, other and recent tables keep their values.
    for (int pair = 0; pair < kCodePairs; ++pair)
        model.policy[size_t(kPolicyLine + pair)] = temperature * handOrderShare(pair);
}

double floatValue(const FloatModel& model, const PositionFeatures& features) {
    // Multiplying by the scale converts the logit back into evaluation units.
    return valueLogit(features.cellSpan(), features.threatMask, features.codeCounts, model.value) *
           model.scale;
}

LearnedTables quantise(const FloatModel& model) {
    LearnedTables t;
    // Value entries in fractions of an evaluation unit, of the scale the tables carry.
    t.scale = int32_t(std::lround(model.scale));
    // A value weight w becomes round(w times the rounded scale times kValueFraction), so the
    // tables use the integer scale they store, not the float one.
    const double s = double(t.scale) * kValueFraction;
    // `count` weights from `first` on, times `unit`, rounded into `out`.
    auto put = [](int16_t* out, const std::vector<double>& w, int first, int count, double unit) {
        for (int i = 0; i < count; ++i) out[i] = toInt16(w[size_t(first + i)] * unit);
    };
    // Tempo is a single field, passed by address with count 1; the two-dimensional arrays are
    // filled through their first element, row after row, matching the side-by-side vector layout.
    put(&t.tempo, model.value, kTempo, 1, s);
    put(t.valueSelf, model.value, kValueSelf, kCellClasses, s);
    put(t.valueOther, model.value, kValueOther, kCellClasses, s);
    put(t.threat, model.value, kThreat, kThreatStates, s);
    put(&t.valueCodes[0][0], model.value, kValueCodes, 2 * kPatternCodes, s);
    put(t.policySelf, model.policy, kPolicySelf, kCellClasses, kPolicyUnit);
    put(t.policyOther, model.policy, kPolicyOther, kCellClasses, kPolicyUnit);
    put(t.policyLine, model.policy, kPolicyLine, kCodePairs, kPolicyUnit);
    put(&t.policyRecent[0][0], model.policy, kPolicyRecent, 2 * kRecentOffsets, kPolicyUnit);
    return t;
}

Scores scoreFloat(const TrainingSet& set, const FloatModel& model, double lambda) {
    return scoreWith(
        set, model.scale, lambda,
        [&](const TrainingSample& s) { return floatValueLogit(set, s, model.value); },
        [&](const TrainingSample& s, std::vector<double>& logits) {
            floatPolicyLogits(set, s, model.policy, logits);
        });
}

namespace {

// The engine's integer value of a sample.
int32_t tableValue(const LearnedTables& t, std::span<const CellFeature> cells,
                   const TrainingSample& s) {
    int32_t counts[2][kPatternCodes];
    for (int side = 0; side < 2; ++side)
        std::copy(s.codeCounts[side], s.codeCounts[side] + kPatternCodes, counts[side]);
    return learnedValue(t, cells, s.threatMask, counts);
}

}  // namespace

Scores scoreTables(const TrainingSet& set, const LearnedTables& t, double lambda) {
    // The engine's integer value is divided by the tables' own scale and the policy scores by
    // kPolicyUnit, undoing quantise's units so the figures compare with scoreFloat's.
    const double scale = t.scale;
    return scoreWith(
        set, scale, lambda,
        [&](const TrainingSample& s) { return tableValue(t, set.cellsOf(s), s) / scale; },
        [&](const TrainingSample& s, std::vector<double>& logits) {
            logits.clear();
            for (const CellFeature& c : set.cellsOf(s))
                logits.push_back(double(policyScore(t, c) + recentScore(t, c.x, c.y, s.recent)) /
                                 kPolicyUnit);
        });
}

}  // namespace korvane
