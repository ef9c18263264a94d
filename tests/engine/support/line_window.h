#pragma once

// The nine cells of a line around a cell, decoded plainly from its 16-bit line key, for
// the tests that check the line tables against definitions of their own.

#include <array>

namespace korvane::test {

// Cells 0-3 and 5-8 from the key (two bits each, nearest the centre in the middle), cell
// 4 the centre, holding `colour`.
using Window = std::array<int, 9>;

inline Window windowOf(int key, int colour) {
    Window w{};
    for (int j = 0; j < 4; ++j) w[j] = (key >> (2 * j)) & 3;
    w[4] = colour;
    for (int j = 5; j < 9; ++j) w[j] = (key >> (2 * (j - 1))) & 3;
    return w;
}

}  // namespace korvane::test
