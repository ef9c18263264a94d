/*
 * Reads opening lists. Each line's signed integers are taken in pairs as x,y offsets from the
 * board centre, and an opening is kept only if all its stones are on the board and on distinct
 * cells.
 */
#include "tuning/opening_list.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>

namespace korvane {

namespace {

// The integers of `line`, each with its sign, in order.
std::vector<int> numbersIn(const std::string& line) {
    std::vector<int> numbers;
    const char* end = line.data() + line.size();
    for (const char* p = line.data(); p < end; ++p) {
        if (!std::isdigit(static_cast<unsigned char>(*p))) continue;
        // A minus directly before the first digit makes the number negative, so "-2,3" gives -2
        // then 3, and "3-4" gives 3 then -4; commas and other characters are skipped.
        const char* start = (p > line.data() && p[-1] == '-') ? p - 1 : p;
        int value = 0;
        // p is left on the last character parsed, so the loop's ++p resumes right after the
        // number.
        p = std::from_chars(start, end, value).ptr - 1;
        numbers.push_back(value);
    }
    return numbers;
}

bool fits(const Opening& stones, int size) {
    for (size_t i = 0; i < stones.size(); ++i) {
        const WirePoint p = stones[i];
        if (p.x < 0 || p.y < 0 || p.x >= size || p.y >= size) return false;
        const auto same = [p](WirePoint q) { return q.x == p.x && q.y == p.y; };
        // A stone equal to any earlier stone rejects the whole opening.
        if (std::any_of(stones.begin(), stones.begin() + long(i), same)) return false;
    }
    return true;
}

}  // namespace

std::vector<Opening> readOpenings(const std::string& path, int size) {
    std::vector<Opening> openings;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        const std::vector<int> n = numbersIn(line);
        if (n.empty() || n.size() % 2 != 0) continue;
        Opening stones;
        for (size_t i = 0; i + 1 < n.size(); i += 2)
            stones.push_back({size / 2 + n[i], size / 2 + n[i + 1]});
        if (fits(stones, size)) openings.push_back(std::move(stones));
    }
    return openings;
}

}  // namespace korvane
