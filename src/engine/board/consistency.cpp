#include <algorithm>
#include <cstring>

#include "engine/board/pattern_table.h"
#include "engine/board/position.h"

namespace korvane {

namespace {

// The position rebuilt from the stones of the history alone.
struct Rebuilt {
    // The grid inside a margin of walls as wide as the farthest cell read around a grid
    // cell, so that reading a neighbour needs no bounds test: the check runs after every
    // fuzzed session and in the assertion builds' searches.
    static constexpr int kMargin = 4;
    static constexpr int kWidth = kGrid + 2 * kMargin;
    // One step along each direction in the padded arrays.
    static constexpr int kStep[kDirections] = {kDx[0] + kDy[0] * kWidth, kDx[1] + kDy[1] * kWidth,
                                               kDx[2] + kDy[2] * kWidth, kDx[3] + kDy[3] * kWidth};
    uint8_t padded[kWidth * kWidth];
    // 1 where a stone stands: what the neighbour counts add up.
    uint8_t stone[kWidth * kWidth] = {};
    int xMin = 28, xMax = 4, yMin = 28, yMax = 4;
    uint64_t hashKey = 0;

    explicit Rebuilt(const Board& board) {
        std::memset(padded, WALL, sizeof(padded));
        for (int y = kBorder; y < board.limit; ++y)
            for (int x = kBorder; x < board.limit; ++x) place(x, y, EMPTY);
    }
    // The index of grid cell (x, y) in the padded arrays.
    static int index(int x, int y) { return (y + kMargin) * kWidth + x + kMargin; }
    void place(int x, int y, int code) {
        padded[index(x, y)] = uint8_t(code);
        stone[index(x, y)] = code == BLACK || code == WHITE;
    }
    int at(int x, int y) const { return padded[index(x, y)]; }
    uint16_t key(int x, int y, int d) const {
        const uint8_t* cell = padded + index(x, y);
        uint16_t k = 0;
        int bit = 0;
        for (int step = -4; step <= 4; ++step) {
            if (step == 0) continue;
            k |= uint16_t(cell[step * kStep[d]] << bit);
            bit += 2;
        }
        return k;
    }
    int neighbours(int x, int y) const {
        const uint8_t* cell = stone + index(x, y);
        int n = 0;
        for (int d = 0; d < kDirections; ++d)
            for (int step = 1; step <= 3; ++step)
                n += cell[step * kStep[d]] + cell[-step * kStep[d]];
        return n;
    }
};

}  // namespace

bool Position::isConsistent() const {
    Rebuilt r(*this);
    for (int i = 0; i <= history.last; ++i) {
        const ScoredMove& m = history.moves[i];
        const int colour = i % 2 == 0 ? BLACK : WHITE;
        if (!inside(m.x, m.y) || r.at(m.x, m.y) != EMPTY) return false;
        r.place(m.x, m.y, colour);
        r.hashKey ^= zobrist[colour][m.y][m.x];
        r.xMin = std::max(kBorder, std::min(r.xMin, m.x - 3));
        r.yMin = std::max(kBorder, std::min(r.yMin, m.y - 3));
        r.xMax = std::min(limit, std::max(r.xMax, m.x + 4));
        r.yMax = std::min(limit, std::max(r.yMax, m.y + 4));
    }
    const bool blackToMove = history.last % 2 != 0;
    if (who != (blackToMove ? BLACK : WHITE) || opp != (blackToMove ? WHITE : BLACK)) return false;
    if (boxHistory.last != history.last || hashKey != r.hashKey) return false;
    if (xMin != r.xMin || xMax != r.xMax || yMin != r.yMin || yMax != r.yMax) return false;

    int32_t counts[3][kPatternCodes] = {};
    for (int y = 0; y < kGrid; ++y) {
        const uint64_t near = y >= kBorder && y < limit ? nearStoneCells(y) : 0;
        for (int x = 0; x < kGrid; ++x) {
            const Cell& cell = cells[y][x];
            if (cell.state != r.at(x, y) || cell.neighbours != r.neighbours(x, y)) return false;
            const bool expected = cell.state == EMPTY && cell.neighbours > 0 && inside(x, y);
            if ((near >> 2 * x & 1) != uint64_t(expected)) return false;
            for (int d = 0; d < kDirections; ++d) {
                const int shift = 2 * linePosition(x, y, d);
                if (int((lineWord(x, y, d) >> shift) & 3) != r.at(x, y)) return false;
            }
            if (cell.state != EMPTY) continue;
            for (int d = 0; d < kDirections; ++d) {
                const uint16_t key = r.key(x, y, d);
                if (lineKey(x, y, d) != key) return false;
                for (int c = BLACK; c <= WHITE; ++c) {
                    if (cell.pattern(c, d) != patternTable[c][key]) return false;
                    ++counts[c][cell.pattern(c, d)];
                }
            }
        }
    }
    for (int c = BLACK; c <= WHITE; ++c)
        for (int p = 1; p < kPatternCodes; ++p)
            if (counts[c][p] != patternCount[c][p]) return false;
    return learnedConsistent();
}

}  // namespace korvane
