#pragma once

// Self-play games as text, the data the learned evaluation is trained from. Positions are
// kept as moves, never as features, so that any model (a new feature set, a network) can
// be trained again from the same games.
//
// A file holds one game per line:
//   korvane-games 1                            the format's name and version, before the
//                                              first game (it may come again, so files
//                                              can be joined)
//   15 0 hh ih ii / jj+35 kk-20:ll mm+10 1-0   a game
// Blank lines and lines starting with '#' are ignored. A game line has, separated by
// blanks:
//   - the board size (9 to 24) and the rule (0 free-style, 1 exact five);
//   - the opening stones, black first and the colours alternating, up to a '/';
//   - the moves after the opening, each `CELL` (no search behind it) or `CELL+V` /
//     `CELL-V` (V the search value, from the side that plays the move, of the position
//     before it) or `CELL+V:BEST` when the search's best move BEST was not the one played
//     (a move sampled for variety);
//   - the result, last: `1-0` black won, `0-1` white won, `1/2` a draw.
// A cell is two letters, column then row, 'a' for 0 (`hh` is the centre of 15 x 15).
// The result at the end of the line lets a reader tell a line cut short (a writer
// stopped mid-line) from a whole game.

#include <cstdint>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/wire_point.h"

namespace korvane {

struct RecordedMove {
    WirePoint cell;
    bool searched = false;
    int32_t value = 0;
    WirePoint best;  // the cell itself unless the search preferred another
};

struct RecordedGame {
    int size = 15;
    int rule = 0;
    std::vector<WirePoint> opening;
    std::vector<RecordedMove> moves;
    int winner = 0;  // BLACK, WHITE, or 0 for a draw
};

// A malformed game line or file; the message names the file and the line.
struct GameFileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline constexpr std::string_view kGameFileHeader = "korvane-games 1";
std::string formatGame(const RecordedGame& game);
// Throws GameFileError (without a place: the caller adds it).
RecordedGame parseGame(std::string_view line);
// Every game of a file's text; `name` goes into the error messages.
std::vector<RecordedGame> readGames(std::istream& in, const std::string& name);
std::vector<RecordedGame> readGameFile(const std::string& path);

}  // namespace korvane
