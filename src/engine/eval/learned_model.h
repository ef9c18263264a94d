#pragma once

#include <cstdint>
#include <iosfwd>
#include <span>
#include <stdexcept>
#include <string_view>

#include "engine/board/board.h"
#include "engine/eval/cell_class.h"

namespace korvane {

// The learned evaluation and move order of one rule. A position is judged for the side
// to move from the empty cells near the stones (a stone within three steps along a
// line), each seen through its class for the side to move ("self") and for the other
// side; from the counts of the pattern codes over every (empty cell, direction), the
// board's own counts; and from the joint threat state:
//   value = tempo + threat[mask] + sum over the cells (valueSelf[self] + valueOther[other])
//         + sum over the codes (valueCodes[0][code] * the side to move's count
//                               + valueCodes[1][code] * the other side's)
// in evaluation units, read as the win probability 1 / (1 + exp(-value / scale)) for the
// side to move. The code counts alone express Pro's hand-made weighted sum, so a fit may
// start from it. The value tables hold 1/kValueFraction of a unit, so that the rounding
// of many small entries does not add up.
//
// A cell's move-order score is policySelf[self] + policyOther[other] + the sum over its
// four lines of policyLine[pair of codes] + what the latest stones' offsets give, in
// 1/kPolicyUnit of a logit of the softmax over the cells. The line table alone
// expresses Pro's hand-made cell order.
inline constexpr int kPolicyUnit = 256;
inline constexpr int kValueFraction = 8;
// A line's pair of pattern codes: the side to move's and the other side's.
inline constexpr int kCodePairs = kPatternCodes * kPatternCodes;
inline constexpr int codePair(int self, int other) {
    return self * kPatternCodes + other;
}
// The move order also reads where a cell lies from the latest stone (the other side's)
// and from the one before it (one's own), within this many steps on both axes.
inline constexpr int kRecentReach = 4;
inline constexpr int kRecentOffsets = (2 * kRecentReach + 1) * (2 * kRecentReach + 1);
// The entry of the offset (dx, dy) in a recent-stone table, or -1 outside the reach.
inline int recentOffset(int dx, int dy) {
    if (dx < -kRecentReach || dx > kRecentReach || dy < -kRecentReach || dy > kRecentReach)
        return -1;
    return (dy + kRecentReach) * (2 * kRecentReach + 1) + dx + kRecentReach;
}

struct LearnedTables {
    // 0: the tables were never trained (a rule without games).
    int32_t scale = 0;
    int16_t tempo = 0;
    int16_t valueSelf[kCellClasses]{};
    int16_t valueOther[kCellClasses]{};
    int16_t threat[kThreatStates]{};
    int16_t policySelf[kCellClasses]{};
    int16_t policyOther[kCellClasses]{};
    // [0] the side to move's codes, [1] the other side's; code 0 is not counted.
    int16_t valueCodes[2][kPatternCodes]{};
    int16_t policyLine[kCodePairs]{};
    // [0] from the latest stone, [1] from the one before it.
    int16_t policyRecent[2][kRecentOffsets]{};
};

// Index 0 free-style, 1 exact five.
struct LearnedModel {
    LearnedTables rules[2];
};

// One empty cell near the stones: where it is (board-internal), its two classes and its
// four lines' code pairs.
struct CellFeature {
    uint8_t x;
    uint8_t y;
    uint16_t self;
    uint16_t other;
    uint8_t pairs[kDirections];
};

struct PositionFeatures {
    CellFeature cells[kMaxCells];
    int32_t count = 0;
    int32_t threatMask = 0;
    // The board's pattern counts: [0] the side to move's, [1] the other side's.
    int32_t codeCounts[2][kPatternCodes]{};

    std::span<const CellFeature> cellSpan() const { return {cells, size_t(count)}; }
};

// Reads the features of the position on `board` for side `self` to move under `rule`
// (0 free-style, else exact five), the near cells in scan order (rows, then columns).
void extractFeatures(const Board& board, int rule, int self, PositionFeatures& out);

// The evaluation in evaluation units, in the integer arithmetic the engine uses: the
// tables' sum, divided by kValueFraction (rounding toward zero).
int32_t learnedValue(const LearnedTables& t, std::span<const CellFeature> cells, int threatMask,
                     const int32_t (&codeCounts)[2][kPatternCodes]);
inline int32_t learnedValue(const LearnedTables& t, const PositionFeatures& features) {
    return learnedValue(t, features.cellSpan(), features.threatMask, features.codeCounts);
}
// The pattern counts' share of the value, in the tables' fractions of a unit: `self`
// and `other` are the side to move's and the other side's counts.
inline int32_t codeValue(const LearnedTables& t, const int32_t* self, const int32_t* other) {
    int32_t value = 0;
    for (int code = 1; code < kPatternCodes; ++code)
        value += t.valueCodes[0][code] * self[code] + t.valueCodes[1][code] * other[code];
    return value;
}
inline int32_t policyScore(const LearnedTables& t, const CellFeature& c) {
    return int32_t(t.policySelf[c.self]) + t.policyOther[c.other] + t.policyLine[c.pairs[0]] +
           t.policyLine[c.pairs[1]] + t.policyLine[c.pairs[2]] + t.policyLine[c.pairs[3]];
}

// The share of a cell's move-order score that comes from the latest stones: `recent`
// holds their cells (board-internal), the latest first; a game's first moves have
// fewer, marked by an x of 0.
inline int32_t recentScore(const LearnedTables& t, int x, int y, const uint8_t (&recent)[2][2]) {
    int32_t score = 0;
    for (int k = 0; k < 2; ++k) {
        const int at = recentOffset(x - recent[k][0], y - recent[k][1]);
        if (recent[k][0] != 0 && at >= 0) score += t.policyRecent[k][at];
    }
    return score;
}

// The model's data file, text:
//   korvane-model 2                      (the format's name and version, first)
//   rule R scale S tempo T               (R 0 free-style, 1 exact five; once per rule;
//                                         S 0 for tables never trained)
//   table NAME COUNT                     (NAME: value-self, value-other, value-codes
//   V V V ...                             (the side to move's, then the other's),
//                                         threat, policy-self, policy-other,
//                                         policy-line, policy-recent (the latest
//                                         stone's offsets, then the one before);
//                                         then COUNT int16 values, any number per line)
// Blank lines and lines from '#' are ignored. Each rule's eight tables follow its rule
// line, in any order, each exactly once.
void writeModel(std::ostream& out, const LearnedModel& model);
struct ModelFormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// Throws ModelFormatError naming the line of the fault.
LearnedModel parseModel(std::string_view text);

}  // namespace korvane
