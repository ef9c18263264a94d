#pragma once

// The reference engine's evaluation, the weights and cell scores, and the board queries
// that read them.

#include "engine/board/position.h"
#include "engine/eval/values.h"

namespace korvane {

// The side to move's value of `position` from the pattern counts and the current
// weights: a proven win or loss where the counts show one, else the weighted sum kept
// inside the undecided range.
int evaluate(const Position& position);

}  // namespace korvane
