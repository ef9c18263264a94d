#pragma once

#include <cstdint>
#include <memory>
#include <random>

#include "engine/eval/learned_model.h"

namespace korvane::test {

// Value tables of seeded random values over the whole int16 range, so that a sum narrowed
// anywhere shows (and the sums cost what trained tables cost).
inline std::unique_ptr<LearnedTables> randomTables(unsigned seed) {
    auto t = std::make_unique<LearnedTables>();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> value(INT16_MIN, INT16_MAX);
    t->tempo = int16_t(value(random));
    for (int c = 0; c < kCellClasses; ++c)
        t->valueSelf[c] = int16_t(value(random)), t->valueOther[c] = int16_t(value(random));
    for (int16_t& v : t->threat) v = int16_t(value(random));
    for (auto& side : t->valueCodes)
        for (int16_t& v : side) v = int16_t(value(random));
    return t;
}

}  // namespace korvane::test
