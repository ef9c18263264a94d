#pragma once

// The opening lists of data/openings: one opening a line, `x,y, x,y, ...` offsets from
// the centre (size / 2, size / 2), black's stone first.

#include <string>
#include <vector>

#include "engine/wire_point.h"

namespace korvane {

using Opening = std::vector<WirePoint>;

// The openings of the list at `path` placed on a size x size board. Lines without an
// even count of numbers are no openings; openings with a stone off the board or two on
// one cell are left out. An unreadable file gives none.
std::vector<Opening> readOpenings(const std::string& path, int size);

}  // namespace korvane
