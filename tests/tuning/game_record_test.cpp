#include "tuning/game_record.h"

#include <gtest/gtest.h>

#include <sstream>

namespace korvane {
namespace {

RecordedMove searched(int x, int y, int value, int bestX, int bestY) {
    return {{x, y}, true, value, {bestX, bestY}};
}

bool same(const RecordedGame& a, const RecordedGame& b) {
    auto point = [](WirePoint p, WirePoint q) { return p.x == q.x && p.y == q.y; };
    if (a.size != b.size || a.rule != b.rule || a.winner != b.winner ||
        a.opening.size() != b.opening.size() || a.moves.size() != b.moves.size())
        return false;
    for (size_t i = 0; i < a.opening.size(); ++i)
        if (!point(a.opening[i], b.opening[i])) return false;
    for (size_t i = 0; i < a.moves.size(); ++i) {
        const RecordedMove &m = a.moves[i], &n = b.moves[i];
        if (!point(m.cell, n.cell) || m.searched != n.searched || m.value != n.value ||
            !point(m.best, n.best))
            return false;
    }
    return true;
}

TEST(GameRecord, GamesSurviveAWriteAndARead) {
    RecordedGame a;
    a.size = 24;
    a.rule = 1;
    a.opening = {{11, 11}, {12, 11}, {23, 0}};
    a.moves = {{{0, 23}, false, 0, {0, 23}},  // no search behind it
               searched(5, 6, -32767, 5, 6),
               searched(7, 7, 0, 7, 7),
               searched(8, 8, 9987, 1, 2)};  // a sampled move: the best was elsewhere
    a.winner = WHITE;
    RecordedGame b;  // no opening, no moves, a draw
    b.size = 9;
    b.winner = 0;
    RecordedGame c = a;
    c.winner = BLACK;
    c.moves.clear();

    std::stringstream file;
    file << kGameFileHeader << "\n# a comment\n\n"
         << formatGame(a) << "\n"
         << formatGame(b) << "\n"
         << kGameFileHeader << "\n"  // a second file joined to the first
         << formatGame(c);           // no newline at the end
    EXPECT_EQ(formatGame(a), "24 1 ll ml xa / ax fg-32767 hh+0 ii+9987:bc 0-1");
    const std::vector<RecordedGame> read = readGames(file, "games.txt");
    ASSERT_EQ(read.size(), 3u);
    EXPECT_TRUE(same(read[0], a));
    EXPECT_TRUE(same(read[1], b));
    EXPECT_TRUE(same(read[2], c));
}

// Each malformed line is refused with the file and its line number.
TEST(GameRecord, MalformedLinesAreRefusedWithTheirPlace) {
    const char* bad[] = {
        "15 0 hh ih / jj+35 kk-20",   // cut short: no result
        "15 0 hh ih / jj+35 kk-2",    // cut inside the last move
        "15 0 hh ih jj+35 1-0",       // no '/'
        "15 0 hh ih / hh+3 1-0",      // a taken cell
        "15 0 hh ih / jj+3:hh 1-0",   // the best move is taken
        "15 0 hh ih / pa+3 1-0",      // off the board
        "15 0 hh ih / jj35 1-0",      // no sign before the value
        "15 0 hh ih / jj+99999 1-0",  // value out of range
        "15 0 hh ih / jj+3:k 1-0",    // half a cell
        "8 0 / 1-0",                  // no such board size
        "15 2 / 1-0",                 // no such rule
        "15 0 / 2-0",                 // no such result
        "korvane-games 2",            // another version of the format
        "15x 0 / 1-0",
    };
    for (const char* line : bad) {
        std::istringstream file(std::string(kGameFileHeader) + "\n15 0 / 1/2\n\n" + line + "\n");
        try {
            readGames(file, "g.txt");
            ADD_FAILURE() << "accepted: " << line;
        } catch (const GameFileError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("g.txt:4: ", 0), 0u) << e.what();
        }
    }
    std::istringstream noHeader("15 0 / 1/2\n");
    EXPECT_THROW(readGames(noHeader, "g.txt"), GameFileError);
    EXPECT_THROW(readGameFile("/nonexistent/games.txt"), GameFileError);
}

}  // namespace
}  // namespace korvane
