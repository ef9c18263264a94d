#include "tuning/game_start.h"

#include "engine/search/clock.h"
#include "engine/search/reference/ai.h"

namespace korvane {

namespace {

// Moves played at random after the opening, so that games from one opening differ.
constexpr int kMinRandomMoves = 1;
constexpr int kMaxRandomMoves = 4;
// How far from a stone a random move may land.
constexpr int kRandomMoveReach = 2;

// The seed of one start of one game: from the run's seed and the game's number, never
// from the thread that plays it.
uint64_t startSeed(uint64_t runSeed, uint64_t number, int start) {
    Random mix(runSeed);
    Random byGame(mix.next() ^ number);
    Random byStart(byGame.next() + uint64_t(start));
    return byStart.next();
}

// The empty cells within kRandomMoveReach of a stone where the side to move makes no
// five, in scan order.
std::vector<ScoredMove> nearCells(const Position& p) {
    std::vector<ScoredMove> cells;
    const auto stoneNear = [&p](int x, int y) {
        for (int dy = -kRandomMoveReach; dy <= kRandomMoveReach; ++dy)
            for (int dx = -kRandomMoveReach; dx <= kRandomMoveReach; ++dx)
                if (p.inside(x + dx, y + dy) && p.cells[y + dy][x + dx].state != EMPTY) return true;
        return false;
    };
    for (int y = kBorder; y < p.limit; ++y)
        for (int x = kBorder; x < p.limit; ++x) {
            const ScoredMove m{int16_t(x), int16_t(y), 0};
            if (p.isFree(x, y) && stoneNear(x, y) && !p.cells[y][x].hasPattern(p.who, Five))
                cells.push_back(m);
        }
    return cells;
}

}  // namespace

RecordedGame setUpStart(uint64_t number, int start, const SelfPlayOptions& options,
                        const std::vector<Opening>& openings, Position& p) {
    Random random(startSeed(options.seed, number, start));
    p.limit = options.size + kBorder;
    p.clearPosition();
    RecordedGame game;
    game.size = options.size;
    game.rule = options.rule;
    game.opening = openings[random.below(openings.size())];
    for (WirePoint stone : game.opening) {
        const ScoredMove m = toInternal(stone);
        p.makeMove(m.x, m.y);
    }
    const int randomMoves =
        kMinRandomMoves + int(random.below(kMaxRandomMoves - kMinRandomMoves + 1));
    for (int i = 0; i < randomMoves; ++i) {
        const std::vector<ScoredMove> cells = nearCells(p);
        if (cells.empty()) break;
        const ScoredMove m = cells[random.below(cells.size())];
        p.makeMove(m.x, m.y);
        game.moves.push_back({toWire(m), false, 0, toWire(m)});
    }
    return game;
}

ProLimits moveLimits(const SelfPlayOptions& options) {
    const int64_t now = clockMs();
    // No clock: a deadline no search reaches.
    MoveTimer timer{now, now + (int64_t(1) << 50), now + (int64_t(1) << 50)};
    if (options.timeMs > 0) timer = MoveTimer::plan(now, options.timeMs, INT32_MAX, 0);
    return {timer, kMaxSearchDepth, nullptr, options.nodes};
}

// The openings of every list, in the order given.
std::vector<Opening> loadOpenings(const SelfPlayOptions& options) {
    std::vector<Opening> all;
    for (const std::string& file : options.openingFiles) {
        std::vector<Opening> list = readOpenings(file, options.size);
        if (list.empty()) throw SelfPlayError("no openings for this board in " + file);
        all.insert(all.end(), list.begin(), list.end());
    }
    if (all.empty()) throw SelfPlayError("no opening lists");
    return all;
}

}  // namespace korvane
