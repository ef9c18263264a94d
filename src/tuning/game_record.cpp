/*
 * Writes and reads the self-play game format. formatGame writes a game as one line. parseGame
 * reads a line back with helpers that take a cell or a number from the front of a string_view and
 * throw GameFileError on malformed text, while an Occupancy grid rejects stones on taken cells.
 * readGames checks the format header, skips blank and comment lines, and prefixes each error with
 * the file name and line number.
 */
#include "tuning/game_record.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <istream>

#include "engine/text_words.h"

namespace korvane {

namespace {

// Bounds the magnitude of V in CELL+V and CELL-V.
constexpr int32_t kMaxValue = 32767;

[[noreturn]] void fail(const std::string& what) {
    throw GameFileError(what);
}

std::string cellText(WirePoint p) {
    return {char('a' + p.x), char('a' + p.y)};
}

// Takes a cell from the front of `word`.
WirePoint takeCell(std::string_view& word, int size) {
    if (word.size() < 2) fail("expected a cell, found '" + std::string(word) + "'");
    // Letters count from 'a' = 0, so "hh" gives (7, 7); a capital letter or a letter past the
    // board size falls outside 0..size-1 and fails.
    const WirePoint p{word[0] - 'a', word[1] - 'a'};
    if (p.x < 0 || p.y < 0 || p.x >= size || p.y >= size)
        fail("cell '" + std::string(word.substr(0, 2)) + "' is off the " + std::to_string(size) +
             " x " + std::to_string(size) + " board");
    word.remove_prefix(2);
    return p;
}

// Reads a leading decimal number and leaves the rest: "35:ll" gives 35 and leaves ":ll". No
// digits, a value outside [low, high] or one too large for long all fail.
long takeNumber(std::string_view& word, long low, long high, const char* what) {
    long v = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (error != std::errc() || end == word.data() || v < low || v > high)
        fail(std::string("bad ") + what + " '" + std::string(word) + "'");
    word.remove_prefix(size_t(end - word.data()));
    return v;
}

// The occupied cells of a game being read, to reject a stone on a taken cell.
class Occupancy {
public:
    explicit Occupancy(int boardSize) : size(boardSize), taken(size_t(boardSize * boardSize)) {}
    bool isFree(WirePoint p) const { return !taken[size_t(p.y * size + p.x)]; }
    void place(WirePoint p) {
        if (!isFree(p)) fail("cell '" + cellText(p) + "' is already taken");
        taken[size_t(p.y * size + p.x)] = true;
    }

private:
    int size;
    std::vector<bool> taken;
};

RecordedMove parseMove(std::string_view word, int size, const Occupancy& board) {
    const std::string_view whole = word;
    RecordedMove m;
    m.cell = takeCell(word, size);
    m.best = m.cell;
    if (word.empty()) return m;
    if (word[0] != '+' && word[0] != '-') fail("bad move '" + std::string(whole) + "'");
    if (word[0] == '+') word.remove_prefix(1);  // from_chars reads the minus sign itself
    m.searched = true;
    m.value = int32_t(takeNumber(word, -kMaxValue, kMaxValue, "value in"));
    if (word.empty()) return m;
    if (word[0] != ':') fail("bad move '" + std::string(whole) + "'");
    word.remove_prefix(1);
    m.best = takeCell(word, size);
    if (!word.empty()) fail("bad move '" + std::string(whole) + "'");
    // The caller places the played cell only after this returns, so a BEST equal to CELL passes
    // this check.
    if (!board.isFree(m.best)) fail("best move in '" + std::string(whole) + "' is taken");
    return m;
}

int parseResult(std::string_view word) {
    if (word == "1-0") return BLACK;
    if (word == "0-1") return WHITE;
    if (word == "1/2") return 0;
    fail("the line ends without a result (1-0, 0-1 or 1/2)");
}

std::vector<std::string_view> wordsOf(std::string_view line) {
    std::vector<std::string_view> words;
    splitWords(line, words);
    return words;
}

}  // namespace

std::string formatGame(const RecordedGame& game) {
    std::string line = std::to_string(game.size);
    line.append(" ").append(std::to_string(game.rule));
    for (const WirePoint p : game.opening) line.append(" ").append(cellText(p));
    line.append(" /");
    for (const RecordedMove& m : game.moves) {
        line.append(" ").append(cellText(m.cell));
        if (!m.searched) continue;
        // Negative values already carry their '-', so only the others get a '+'.
        line.append(m.value < 0 ? "" : "+").append(std::to_string(m.value));
        if (m.best.x != m.cell.x || m.best.y != m.cell.y) line.append(":").append(cellText(m.best));
    }
    line.append(game.winner == BLACK ? " 1-0" : game.winner == WHITE ? " 0-1" : " 1/2");
    return line;
}

RecordedGame parseGame(std::string_view line) {
    const std::vector<std::string_view> words = wordsOf(line);
    if (words.size() < 4) fail("a game needs a size, a rule, a '/' and a result");
    RecordedGame game;
    std::string_view word = words[0];
    game.size = int(takeNumber(word, kMinSize, kMaxSize, "board size"));
    if (!word.empty()) fail("bad board size '" + std::string(words[0]) + "'");
    word = words[1];
    game.rule = int(takeNumber(word, 0, 1, "rule"));
    if (!word.empty()) fail("bad rule '" + std::string(words[1]) + "'");
    // The result is read first, so a line cut short fails before its stones are checked.
    game.winner = parseResult(words.back());
    Occupancy board(game.size);
    size_t i = 2;
    // The condition i + 1 < words.size() keeps the result word out of both loops. For the ten-word
    // sample line, the opening takes words 2 to 4, '/' is word 5 and the moves are words 6 to 8.
    // Without a '/', the loop ends on the result word and the check below fails.
    for (; i + 1 < words.size() && words[i] != "/"; ++i) {
        word = words[i];
        const WirePoint p = takeCell(word, game.size);
        if (!word.empty()) fail("bad opening stone '" + std::string(words[i]) + "'");
        board.place(p);
        game.opening.push_back(p);
    }
    if (words[i] != "/") fail("no '/' after the opening stones");
    for (++i; i + 1 < words.size(); ++i) {
        const RecordedMove m = parseMove(words[i], game.size, board);
        board.place(m.cell);
        game.moves.push_back(m);
    }
    return game;
}

std::vector<RecordedGame> readGames(std::istream& in, const std::string& name) {
    std::vector<RecordedGame> games;
    std::string line;
    bool headerSeen = false;
    for (int number = 1; std::getline(in, line); ++number) {
        const size_t start = line.find_first_not_of(" \t\r");
        // The line has a non-blank character here, so words[0] below exists.
        if (start == std::string::npos || line[start] == '#') continue;
        try {
            const std::vector<std::string_view> words = wordsOf(line);
            // A first word equal to the header's first word marks a header line, whose only other
            // word must equal the rest of the header after its blank; a header may come again
            // later in the file.
            if (words[0] == kGameFileHeader.substr(0, kGameFileHeader.find(' '))) {
                if (words.size() != 2 || words[1] != kGameFileHeader.substr(words[0].size() + 1))
                    fail("unknown format '" + line.substr(start) + "', expected '" +
                         std::string(kGameFileHeader) + "'");
                headerSeen = true;
                continue;
            }
            if (!headerSeen) fail("expected '" + std::string(kGameFileHeader) + "' first");
            games.push_back(parseGame(line));
        } catch (const GameFileError& e) {
            // Rewrapped as name:number: message, for example "games.txt:3: bad rule '2'".
            throw GameFileError(name + ":" + std::to_string(number) + ": " + e.what());
        }
    }
    return games;
}

std::vector<RecordedGame> readGameFile(const std::string& path) {
    std::ifstream in(path);
    // A file that cannot be opened throws rather than giving an empty list.
    if (!in) throw GameFileError(path + ": cannot open the file");
    return readGames(in, path);
}

}  // namespace korvane
