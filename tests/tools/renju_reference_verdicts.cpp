// The slow reading of the renju rule that the engine's tests use, on positions read from
// standard input, so that the match tool's judge (tools/renju.py) is checked against the
// same definition. Each input line is a board: its size, a space, and its cells row by
// row ('.' empty, 'X' black, 'O' white). Each output line has a character per cell: '-'
// for a stone, else the verdict on a black stone there: 'a' allowed, '5' five,
// '6' overline, '4' double four, '3' double three.

#include <iostream>
#include <string>

#include "engine/support/renju_reference.h"

int main() {
    namespace renju = korvane::test::renju;
    int size = 0;
    std::string cells;
    while (std::cin >> size >> cells) {
        if (size < 1 || cells.size() != size_t(size) * size_t(size)) return 1;
        renju::Grid grid(size);
        for (size_t i = 0; i < cells.size(); ++i) {
            const int colour = cells[i] == 'X'   ? renju::kBlack
                               : cells[i] == 'O' ? renju::kWhite
                                                 : renju::kEmpty;
            grid.set(int(i) % size, int(i) / size, colour);
        }
        std::string verdicts;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                verdicts += grid.at(x, y) != renju::kEmpty
                                ? '-'
                                : "a5643"[int(renju::judge(grid, x, y).verdict)];
            }
        }
        std::cout << verdicts << '\n';
    }
    return 0;
}
