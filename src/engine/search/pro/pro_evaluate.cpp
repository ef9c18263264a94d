#include <algorithm>
#include <bit>

#include "engine/board/pattern_table.h"
#include "engine/search/pro/four_cells.h"
#include "engine/search/pro/pro_search.h"
#include "engine/search/pro/pro_weights.h"

namespace korvane {

FourCombos countFourCombos(const Position& b, int colour) {
    FourCombos combos;
    visitFourCells(b, colour, [&](int x, int y, const Cell& cell) {
        if (b.barred(colour, x, y)) return;
        int fours = 0, threes = 0;
        for (int d = 0; d < kDirections; ++d) {
            const int p = cell.pattern(colour, d);
            fours += p == Sleep4 || p == Live4 ? 1 : 0;
            threes += p == Live3b || p == Live3l ? 1 : 0;
        }
        if (fours >= 2)
            ++combos.doubleFours;
        else if (threes >= 1)
            ++combos.fourThrees;
    });
    return combos;
}

namespace {

// Codes of an open three or a four: the shapes two of which make a forbidden point.
bool isThreat(int code) {
    return code >= Live3b && code <= Live4;
}

// Under renju, the weights of black's codes on its forbidden points, which black cannot
// use: cells where black has two threes or fours (overlines are left aside; they score
// little). `weights` are those black's counts carry in the sum.
int64_t forbiddenShare(const Position& b, const int32_t* weights) {
    int64_t share = 0;
    for (int y = b.yMin; y < b.yMax; ++y) {
        for (uint64_t near = b.nearStoneCells(y); near != 0; near &= near - 1) {
            const int x = std::countr_zero(near) / 2;
            const Cell& cell = b.cells[y][x];
            int threats = 0, weight = 0;
            for (int d = 0; d < kDirections; ++d) {
                const int code = cell.pattern(BLACK, d);
                threats += isThreat(code) ? 1 : 0;
                weight += weights[code];
            }
            if (threats >= 2 && b.forbidden(x, y)) share += weight;
        }
    }
    return share;
}

}  // namespace

int handEvaluation(const Position& position) {
    const ProWeights& w = kProWeights;
    const int32_t* me = position.patternCount[position.who];
    const int32_t* you = position.patternCount[position.opp];
    int64_t sum = w.tempo;
    for (int code = 1; code < kPatternCodes; ++code)
        sum += int64_t(me[code]) * w.mine[code] - int64_t(you[code]) * w.theirs[code];
    if (position.renju) {
        sum -= position.who == BLACK ? forbiddenShare(position, w.mine)
                                     : -forbiddenShare(position, w.theirs);
    }
    // The other side's four combinations are threats to answer at once; only a side with
    // a four to make has them.
    if (you[Sleep4] > 0) {
        const FourCombos combos = countFourCombos(position, position.opp);
        sum -= int64_t(combos.doubleFours) * w.theirDoubleFour +
               int64_t(combos.fourThrees) * w.theirFourThree;
    }
    // A weighted sum is never a proof.
    return int(std::clamp<int64_t>(sum, 1 - kDecided, kDecided - 1));
}

int ProSearch::evaluate() const {
    if (learnedValueTables == nullptr) return handEvaluation(*pos);
    return std::clamp(pos->learnedValue(), 1 - kDecided, kDecided - 1);
}

}  // namespace korvane
