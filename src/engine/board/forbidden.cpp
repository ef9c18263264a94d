#include "engine/board/forbidden.h"

#include <algorithm>
#include <array>
#include <bit>

namespace korvane {

namespace {

// A line is looked at through eleven cells centred on the cell asked about: a straight
// four through the centre ends at most four cells away, and whether its end makes
// exactly five depends on the cell after that.
constexpr int kSpan = 11;
constexpr int kCentre = 5;

// Window cell codes, the centre taken as black.
struct Window {
    int cell[kSpan];
};

// The black run through window cell i, cell i counted as black. A run that reaches the
// window's edge is at least six long when it holds the centre, which is all that matters.
struct Run {
    int lo;
    int hi;
    int length() const { return hi - lo + 1; }
};

Run runThrough(const Window& w, int i) {
    Run run{i, i};
    while (run.lo > 0 && w.cell[run.lo - 1] == BLACK) --run.lo;
    while (run.hi < kSpan - 1 && w.cell[run.hi + 1] == BLACK) ++run.hi;
    return run;
}

// What a black stone on the centre makes along one line.
struct LineShape {
    int run;               // stones in the black run through the centre
    int fours;             // fours through the centre, 0 to 2
    uint32_t threePoints;  // bit i: a stone on window cell i makes a straight four with it
};

// A run of four is a straight four when both its ends are empty and each makes exactly
// five: the cell beyond each end holds no black stone. A run of four through the centre
// keeps both cells beyond its ends inside the window.
bool isStraightFour(const Window& w, Run four) {
    return w.cell[four.lo - 1] == EMPTY && w.cell[four.hi + 1] == EMPTY &&
           w.cell[four.lo - 2] != BLACK && w.cell[four.hi + 2] != BLACK;
}

// One more stone joins the centre's run only on the cell just before or just after it,
// so those two cells are the only ones that can make a five or a straight four with it.
// Two five points are one straight four when the run between them is four long, and two
// separate fours (as X.XXX.X) otherwise.
LineShape shapeOf(const Window& w) {
    const Run run = runThrough(w, kCentre);
    LineShape shape{run.length(), 0, 0};
    if (shape.run >= 5) return shape;
    int fivePoints = 0;
    for (int next : {run.lo - 1, run.hi + 1}) {
        if (w.cell[next] != EMPTY) continue;
        const Run joined = runThrough(w, next);
        if (joined.length() == 5) {
            ++fivePoints;
        } else if (joined.length() == 4 && isStraightFour(w, joined)) {
            shape.threePoints |= 1u << next;
        }
    }
    shape.fours = fivePoints == 2 && shape.run == 4 ? 1 : fivePoints;
    return shape;
}

// Window cells as two-bit codes, cell i at bits 2i.
Window decode(uint32_t segment) {
    Window w;
    for (int i = 0; i < kSpan; ++i) w.cell[i] = int(segment >> 2 * i & 3);
    w.cell[kCentre] = BLACK;
    return w;
}

// How much a line can add to a forbidden shape, judged from its 16-bit line key (the
// four cells on each side of the centre) with the two outer window cells taken as empty.
// That only adds fives, fours and threes, so the weight never underrates a line: 2 when
// the run through the centre is five or more (a five or an overline), else the fours and
// the possible three, at most 2. A cell whose four weights sum below 2 is never forbidden.
uint8_t lineWeight(int key) {
    const uint32_t segment = uint32_t(key & 0xFF) << 2 | uint32_t(key & 0xFF00) << 4;
    const LineShape shape = shapeOf(decode(segment));
    if (shape.run >= 5) return 2;
    return uint8_t(std::min(2, shape.fours + (shape.threePoints != 0)));
}

const std::array<uint8_t, 65536>& lineWeights() {
    static const std::array<uint8_t, 65536> table = [] {
        std::array<uint8_t, 65536> weights;
        for (int key = 0; key < 65536; ++key) weights[key] = lineWeight(key);
        return weights;
    }();
    return table;
}

// The eleven cells of a line word centred on position p. Cells outside the word read as
// empty: they lie behind the wall that ends the line, and no shape reaches past a wall.
uint32_t segmentAt(uint64_t word, int p) {
    const uint64_t shifted = p >= kCentre ? word >> 2 * (p - kCentre) : word << 2 * (kCentre - p);
    return uint32_t(shifted & ((uint64_t(1) << 2 * kSpan) - 1));
}

// The line key (the layout of Board::lineKey) of a segment's centre.
int keyOf(uint32_t segment) {
    return int((segment >> 2 & 0x00FF) | (segment >> 4 & 0xFF00));
}

// Black stones placed on top of the board while a three is checked: each level of the
// check adds one on an empty cell, so there are never more than the board has cells.
struct Placed {
    int count = 0;
    int16_t x[kMaxCells];
    int16_t y[kMaxCells];
};

bool onLine(int ax, int ay, int bx, int by, int d) {
    switch (d) {
        case 0: return ay == by;
        case 1: return ax == bx;
        case 2: return ay - ax == by - bx;
        default: return ax + ay == bx + by;
    }
}

uint64_t lineWordWith(const Board& board, const Placed& placed, int x, int y, int d) {
    uint64_t word = board.lineWord(x, y, d);
    for (int i = 0; i < placed.count; ++i) {
        if (onLine(placed.x[i], placed.y[i], x, y, d)) {
            word |= uint64_t(BLACK) << 2 * Board::linePosition(placed.x[i], placed.y[i], d);
        }
    }
    return word;
}

bool forbiddenWith(const Board& board, Placed& placed, int x, int y);

// How many of the lines' threes are real: a three is real when one of its straight four
// points is not forbidden once the stone on (x, y) stands. Stops once two are found.
int realThrees(const Board& board, Placed& placed, int x, int y, const LineShape* shapes) {
    placed.x[placed.count] = int16_t(x);
    placed.y[placed.count] = int16_t(y);
    ++placed.count;
    int real = 0;
    for (int d = 0; d < kDirections && real < 2; ++d) {
        for (uint32_t points = shapes[d].threePoints; points != 0; points &= points - 1) {
            const int step = std::countr_zero(points) - kCentre;
            if (!forbiddenWith(board, placed, x + step * kDx[d], y + step * kDy[d])) {
                ++real;
                break;
            }
        }
    }
    --placed.count;
    return real;
}

// The verdict from the four lines' shapes: a five wins before anything else counts.
bool judge(const Board& board, Placed& placed, int x, int y, const LineShape* shapes) {
    int fours = 0;
    int threes = 0;
    for (int d = 0; d < kDirections; ++d) {
        if (shapes[d].run == 5) return false;
    }
    for (int d = 0; d < kDirections; ++d) {
        if (shapes[d].run > 5) return true;
        fours += shapes[d].fours;
        threes += shapes[d].threePoints != 0;
    }
    if (fours >= 2) return true;
    return threes >= 2 && realThrees(board, placed, x, y, shapes) >= 2;
}

bool forbiddenWith(const Board& board, Placed& placed, int x, int y) {
    const std::array<uint8_t, 65536>& weights = lineWeights();
    uint32_t segments[kDirections];
    int weight = 0;
    for (int d = 0; d < kDirections; ++d) {
        segments[d] = segmentAt(lineWordWith(board, placed, x, y, d), Board::linePosition(x, y, d));
        weight += weights[keyOf(segments[d])];
    }
    if (weight < 2) return false;
    LineShape shapes[kDirections];
    for (int d = 0; d < kDirections; ++d) shapes[d] = shapeOf(decode(segments[d]));
    return judge(board, placed, x, y, shapes);
}

}  // namespace

bool isForbidden(const Board& board, int x, int y) {
    Placed placed;
    return forbiddenWith(board, placed, x, y);
}

}  // namespace korvane
