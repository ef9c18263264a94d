#pragma once

// Search values, from the side to move.

namespace korvane {

inline constexpr int kWin = 10000;       // a win at the root; k plies deeper it is kWin - k
inline constexpr int kDecided = 9900;    // magnitudes above this are proven results
inline constexpr int kInfinity = 20000;  // the root window's bounds

}  // namespace korvane
