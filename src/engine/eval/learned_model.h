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
// side, and from the joint threat state:
//   value = tempo + sum over the cells (valueSelf[self] + valueOther[other]) + threat[mask]
// in evaluation units, read as the win probability 1 / (1 + exp(-value / scale)) for the
// side to move. A cell's move-order score is policySelf[self] + policyOther[other], in
// 1/kPolicyUnit of a logit of the softmax over the cells.
inline constexpr int kPolicyUnit = 256;

struct LearnedTables {
    int32_t scale = 0;
    int16_t tempo = 0;
    int16_t valueSelf[kCellClasses]{};
    int16_t valueOther[kCellClasses]{};
    int16_t threat[kThreatStates]{};
    int16_t policySelf[kCellClasses]{};
    int16_t policyOther[kCellClasses]{};
};

// Index 0 free-style, 1 exact five.
struct LearnedModel {
    LearnedTables rules[2];
};

// One empty cell near the stones: where it is (board-internal) and its two classes.
struct CellFeature {
    uint8_t x;
    uint8_t y;
    uint16_t self;
    uint16_t other;
};

struct PositionFeatures {
    CellFeature cells[kMaxCells];
    int32_t count = 0;
    int32_t threatMask = 0;

    std::span<const CellFeature> cellSpan() const { return {cells, size_t(count)}; }
};

// Reads the features of the position on `board` for side `self` to move under `rule`
// (0 free-style, else exact five), the near cells in scan order (rows, then columns).
void extractFeatures(const Board& board, int rule, int self, PositionFeatures& out);

// The evaluation in the integer arithmetic the engine uses.
int32_t learnedValue(const LearnedTables& t, std::span<const CellFeature> cells, int threatMask);
inline int32_t policyScore(const LearnedTables& t, CellFeature c) {
    return int32_t(t.policySelf[c.self]) + t.policyOther[c.other];
}

// The model's data file, text:
//   korvane-model 1                      (the format's name and version, first)
//   rule R scale S tempo T               (R 0 free-style, 1 exact five; once per rule)
//   table NAME COUNT                     (NAME: value-self, value-other, threat,
//   V V V ...                             policy-self, policy-other; then COUNT int16
//                                         values, any number per line)
// Blank lines and lines from '#' are ignored. Each rule's five tables follow its rule
// line, in any order, each exactly once.
void writeModel(std::ostream& out, const LearnedModel& model);
struct ModelFormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// Throws ModelFormatError naming the line of the fault.
LearnedModel parseModel(std::string_view text);

}  // namespace korvane
