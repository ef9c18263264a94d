#pragma once

// Black's forbidden points under renju, decided straight from the rule on a plain square
// array: every line is walked cell by cell and every candidate stone is really placed.
// Slow on purpose and free of the engine's code, so that the engine's query can be
// checked against it.

#include <set>
#include <vector>

namespace korvane::test::renju {

inline constexpr int kEmpty = 0;
inline constexpr int kBlack = 1;
inline constexpr int kWhite = 2;
inline constexpr int kOutside = 3;

struct Grid {
    explicit Grid(int n) : size(n), cells(size_t(n) * size_t(n), kEmpty) {}
    int at(int x, int y) const {
        if (x < 0 || y < 0 || x >= size || y >= size) return kOutside;
        return cells[size_t(y) * size_t(size) + size_t(x)];
    }
    void set(int x, int y, int colour) { cells[size_t(y) * size_t(size) + size_t(x)] = colour; }

    int size;
    std::vector<int> cells;
};

inline constexpr int kSteps[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};

// The black stones in a row through (x, y) along a line, as offsets from (x, y): first
// and last. (x, y) holds a black stone.
struct Span {
    int first;
    int last;
    int length() const { return last - first + 1; }
};

inline Span blackSpan(const Grid& g, int x, int y, int line) {
    const int dx = kSteps[line][0], dy = kSteps[line][1];
    Span s{0, 0};
    while (g.at(x + (s.first - 1) * dx, y + (s.first - 1) * dy) == kBlack) --s.first;
    while (g.at(x + (s.last + 1) * dx, y + (s.last + 1) * dy) == kBlack) ++s.last;
    return s;
}

enum class Verdict { Allowed, Five, Overline, DoubleFour, DoubleThree };

struct Judgement {
    Verdict verdict = Verdict::Allowed;
    // Lines where the stone makes a three, and lines where it would but every way to the
    // straight four is a forbidden point (counted when neither a five, an overline nor a
    // double four decides first).
    int threes = 0;
    int falseThrees = 0;
    bool forbidden() const {
        return verdict == Verdict::Overline || verdict == Verdict::DoubleFour ||
               verdict == Verdict::DoubleThree;
    }
};

inline Judgement judge(Grid& g, int x, int y);

// The fours through the black stone on (x, y) along a line: each empty cell of the line
// that makes exactly five with it completes a four, and a four is the set of its four
// stones, so the two ends of a straight four count once and X.XXX.X counts twice.
inline int foursThrough(Grid& g, int x, int y, int line) {
    const int dx = kSteps[line][0], dy = kSteps[line][1];
    std::set<std::vector<int>> fours;
    for (int t = -g.size; t <= g.size; ++t) {
        const int ex = x + t * dx, ey = y + t * dy;
        if (g.at(ex, ey) != kEmpty) continue;
        g.set(ex, ey, kBlack);
        const Span s = blackSpan(g, x, y, line);
        if (s.length() == 5 && s.first <= t && t <= s.last) {
            std::vector<int> stones;
            for (int k = s.first; k <= s.last; ++k) {
                if (k != t) stones.push_back(k);
            }
            fours.insert(stones);
        }
        g.set(ex, ey, kEmpty);
    }
    return int(fours.size());
}

// Whether the cell at offset t along the line from (x, y) is empty and a black stone
// there makes exactly five.
inline bool makesFive(Grid& g, int x, int y, int line, int t) {
    const int ex = x + t * kSteps[line][0], ey = y + t * kSteps[line][1];
    if (g.at(ex, ey) != kEmpty) return false;
    g.set(ex, ey, kBlack);
    const bool five = blackSpan(g, ex, ey, line).length() == 5;
    g.set(ex, ey, kEmpty);
    return five;
}

// A straight four through (x, y): four black stones in a row, both ends making five.
inline bool straightFourThrough(Grid& g, int x, int y, int line) {
    const Span s = blackSpan(g, x, y, line);
    return s.length() == 4 && makesFive(g, x, y, line, s.first - 1) &&
           makesFive(g, x, y, line, s.last + 1);
}

// How the black stone on (x, y) stands along a line as a three: 0 when no stone on the
// line makes a straight four with it, 1 when one does at a point that is not forbidden,
// -1 when every such point is forbidden.
inline int threeThrough(Grid& g, int x, int y, int line) {
    const int dx = kSteps[line][0], dy = kSteps[line][1];
    int found = 0;
    for (int t = -g.size; t <= g.size && found != 1; ++t) {
        const int qx = x + t * dx, qy = y + t * dy;
        if (g.at(qx, qy) != kEmpty) continue;
        g.set(qx, qy, kBlack);
        const Span s = blackSpan(g, x, y, line);
        const bool makesStraightFour =
            s.first <= t && t <= s.last && straightFourThrough(g, x, y, line);
        g.set(qx, qy, kEmpty);
        if (makesStraightFour) found = judge(g, qx, qy).forbidden() ? -1 : 1;
    }
    return found;
}

// The rule's verdict on a black stone on the empty cell (x, y), the reason included.
inline Judgement judge(Grid& g, int x, int y) {
    Judgement j;
    g.set(x, y, kBlack);
    int longest = 0, fours = 0;
    bool five = false;
    for (int line = 0; line < 4; ++line) {
        const int length = blackSpan(g, x, y, line).length();
        five = five || length == 5;
        longest = length > longest ? length : longest;
    }
    if (!five && longest < 6) {
        for (int line = 0; line < 4; ++line) fours += foursThrough(g, x, y, line);
        for (int line = 0; line < 4 && fours < 2; ++line) {
            const int three = threeThrough(g, x, y, line);
            j.threes += three == 1;
            j.falseThrees += three == -1;
        }
    }
    g.set(x, y, kEmpty);
    if (five)
        j.verdict = Verdict::Five;
    else if (longest >= 6)
        j.verdict = Verdict::Overline;
    else if (fours >= 2)
        j.verdict = Verdict::DoubleFour;
    else if (j.threes >= 2)
        j.verdict = Verdict::DoubleThree;
    return j;
}

}  // namespace korvane::test::renju
