#pragma once

#include "engine/board/board.h"

namespace korvane {

// Renju: whether a black stone on the empty playable cell (x, y) would be a forbidden
// move. Black wins with exactly five, and a move that makes such a five is never
// forbidden; otherwise a move is forbidden when it makes an overline (six or more), two
// or more fours, or two or more threes. A three counts only when black can make it a
// straight four by a move that is itself not forbidden, which the query decides
// recursively. Reads only the line words of `board`.
bool isForbidden(const Board& board, int x, int y);

}  // namespace korvane
