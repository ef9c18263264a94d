#include "engine/board/forbidden.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string_view>
#include <vector>

#include "engine/support/renju_reference.h"

namespace korvane {
namespace {

namespace renju = test::renju;

// One position twice: on the engine's board (its line words, which is all the query
// reads) and on the reference's plain array. Coordinates are from the board's corner.
class TwoBoards {
public:
    explicit TwoBoards(int size) : grid(size), board(std::make_unique<LineBoard>()) {
        board->limit = kBorder + size;
        board->reset();
    }
    void put(int x, int y, int colour) {
        grid.set(x, y, colour);
        board->setLineCode(x + kBorder, y + kBorder, uint64_t(colour));
        if (colour != renju::kEmpty) stones.push_back({x, y});
    }
    void clear() {
        for (const Stone& s : stones) put(s.x, s.y, renju::kEmpty);
        stones.clear();
    }
    bool fast(int x, int y) const { return isForbidden(*board, x + kBorder, y + kBorder); }

    renju::Grid grid;

private:
    struct LineBoard : Board {
        using Board::setLineCode;
    };
    struct Stone {
        int x, y;
    };
    std::unique_ptr<LineBoard> board;
    std::vector<Stone> stones;
};

// Sets up a 15 x 15 diagram ('X' black, 'O' white, '.' empty, '*' the empty cell asked
// about) and returns the cell asked about.
std::pair<int, int> setDiagram(TwoBoards& boards, std::initializer_list<std::string_view> rows) {
    std::pair<int, int> asked{-1, -1};
    int y = 0;
    for (std::string_view row : rows) {
        for (int x = 0; x < int(row.size()); ++x) {
            if (row[x] == 'X') boards.put(x, y, renju::kBlack);
            if (row[x] == 'O') boards.put(x, y, renju::kWhite);
            if (row[x] == '*') asked = {x, y};
        }
        ++y;
    }
    return asked;
}

// Both the query and the reference on a diagram, against the expected verdict.
void expectVerdict(std::initializer_list<std::string_view> rows, renju::Verdict expected) {
    TwoBoards boards(15);
    const auto [x, y] = setDiagram(boards, rows);
    const renju::Judgement j = renju::judge(boards.grid, x, y);
    EXPECT_EQ(j.verdict, expected);
    EXPECT_EQ(boards.fast(x, y), j.forbidden());
}

TEST(Forbidden, OverlineIsForbidden) {
    expectVerdict({"...............", "...............", "..XXX*XX.......", "..............."},
                  renju::Verdict::Overline);
}

TEST(Forbidden, TwoFoursOnOneLineAreForbidden) {
    expectVerdict({"...............", "...............", "..X.X*X.X......", "..............."},
                  renju::Verdict::DoubleFour);
}

TEST(Forbidden, FiveWinsThoughItAlsoMakesTwoFours) {
    expectVerdict({"...............", "....X..X.......", ".....X.X.......", "......XX.......",
                   "...XXXX*.......", "..............."},
                  renju::Verdict::Five);
}

// The stone on * makes a three along the row and one along the column. The row's only
// straight four point is the cell just left of *; in the second diagram a stone there
// makes an overline down its column, so the row's three is false and * is allowed.
TEST(Forbidden, ThreeWhoseStraightFourPointIsForbiddenDoesNotCount) {
    expectVerdict({"...............", "...............", "...............", "...............",
                   "...............", ".......X.......", ".......X.......", "....XX.*.......",
                   "..............."},
                  renju::Verdict::DoubleThree);
    expectVerdict({"...............", "...............", "...............", "...............",
                   "......X........", "......XX.......", "......XX.......", "....XX.*.......",
                   "......X........", "......X........", "..............."},
                  renju::Verdict::Allowed);
}

// The random positions: black stones crowded around a point (the centre, or anywhere so
// that the edges are reached too), some white stones around them, and the query asked on
// empty cells among them, where double threes and their recursive checks are common.
struct Tally {
    int positions = 0, queries = 0, forbidden = 0;
    int overline = 0, doubleFour = 0, doubleThree = 0, falseThree = 0, savedByFalseThree = 0;

    void add(const renju::Judgement& j) {
        ++queries;
        forbidden += j.forbidden();
        overline += j.verdict == renju::Verdict::Overline;
        doubleFour += j.verdict == renju::Verdict::DoubleFour;
        doubleThree += j.verdict == renju::Verdict::DoubleThree;
        falseThree += j.falseThrees > 0;
        savedByFalseThree += !j.forbidden() && j.threes + j.falseThrees >= 2;
    }
};

class RandomPositions {
public:
    // Clusters are centred three times in four, or never when `spread`.
    RandomPositions(int size, bool spread, uint32_t seed)
        : boards(size), n(size), anywhere(spread), rng(seed) {}

    // Sets up a position and checks the query on a few of its empty cells.
    void check(Tally& tally) {
        boards.clear();
        const bool centred = !anywhere && pick(4) != 0;
        const int cx = centred ? n / 2 : pick(n), cy = centred ? n / 2 : pick(n);
        const int radius = 2 + pick(3);
        const int blacks = 6 + pick(16);
        for (int i = 0; i < blacks; ++i) putNear(cx, cy, radius, renju::kBlack);
        for (int i = pick(blacks / 2 + 1); i > 0; --i) putNear(cx, cy, radius + 2, renju::kWhite);
        for (int i = 0; i < 4; ++i) {
            const int x = near(cx, radius + 1), y = near(cy, radius + 1);
            if (boards.grid.at(x, y) != renju::kEmpty) continue;
            const renju::Judgement j = renju::judge(boards.grid, x, y);
            tally.add(j);
            ASSERT_EQ(boards.fast(x, y), j.forbidden()) << "at " << x << "," << y << "\n"
                                                        << picture();
        }
        ++tally.positions;
    }

private:
    int pick(int count) { return int(rng() % uint32_t(count)); }
    int near(int c, int radius) {
        const int v = c - radius + pick(2 * radius + 1);
        return v < 0 ? 0 : v >= n ? n - 1 : v;
    }
    void putNear(int cx, int cy, int radius, int colour) {
        const int x = near(cx, radius), y = near(cy, radius);
        if (boards.grid.at(x, y) == renju::kEmpty) boards.put(x, y, colour);
    }
    std::string picture() const {
        std::string text;
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) text += ".XO"[boards.grid.at(x, y)];
            text += '\n';
        }
        return text;
    }

    TwoBoards boards;
    int n;
    bool anywhere;
    std::mt19937 rng;
};

Tally checkRandomPositions(int size, bool anywhere, int positions, uint32_t seed) {
    RandomPositions random(size, anywhere, seed);
    Tally tally;
    for (int i = 0; i < positions && !::testing::Test::HasFatalFailure(); ++i) random.check(tally);
    return tally;
}

// The full count in optimised builds; the debug and sanitizer builds check a tenth.
#ifdef NDEBUG
constexpr int kRandomPositions = 100000;
#else
constexpr int kRandomPositions = 10000;
#endif

TEST(Forbidden, AgreesWithTheRuleOnRandomPositions) {
    const Tally t = checkRandomPositions(15, false, kRandomPositions, 36);
    std::printf(
        "%d positions, %d queries: %d forbidden (%d overlines, %d double fours, %d double "
        "threes); %d with a false three, %d allowed only because of one\n",
        t.positions, t.queries, t.forbidden, t.overline, t.doubleFour, t.doubleThree, t.falseThree,
        t.savedByFalseThree);
    EXPECT_EQ(t.positions, kRandomPositions);
    // The positions must reach every case, the recursive one included.
    EXPECT_GT(t.overline, 0);
    EXPECT_GT(t.doubleFour, 0);
    EXPECT_GT(t.doubleThree, 0);
    EXPECT_GT(t.savedByFalseThree, 0);
}

// The line words of the smallest and the largest board: the query reads cells up to five
// steps away, past the wall at both ends of every line.
TEST(Forbidden, AgreesWithTheRuleAtTheEdgesOfEveryBoardSize) {
    for (int size : {kMinSize, kMaxSize}) {
        const Tally t = checkRandomPositions(size, true, kRandomPositions / 20, uint32_t(size));
        EXPECT_GT(t.forbidden, 0) << size;
    }
}

}  // namespace
}  // namespace korvane
