/*
 * Plays pairs of games between two table sets on worker threads. Each thread takes the next pair
 * number, finds a start whose first search value is near even, and replays that start twice, once
 * with each side black. It then hands both scores to a shared tally. The tally, under its mutex,
 * counts wins, losses and draws and stores each pair's mean score by its number, so the finished
 * pairs come out in start order whatever order the threads finish in. pairElo turns those means
 * into an Elo estimate with an interval. The first exception on any thread makes the other threads
 * return before their next game, and it is rethrown after all threads have joined.
 */
#include "tuning/node_match.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/engine.h"
#include "engine/search/clock.h"
#include "tuning/game_start.h"

namespace korvane {

namespace {

constexpr int kMaxStarts = 1000;
constexpr int64_t kProgressPeriodMs = 10000;

// One thread's board and the two sides' searches.
struct MatchPlayers {
    Position position;
    ProSearch searches[2];
};

// The first side's score of one game from the start on the position, the first side
// black when `firstBlack`.
double playGame(MatchPlayers& players, const SelfPlayOptions& options, bool firstBlack) {
    Position& p = players.position;
    for (ProSearch& s : players.searches) s.newGame();
    const int cells = options.size * options.size;
    // The loop ends in a draw (0.5) once history.last + 1 reaches the cell count.
    while (p.history.last + 1 < cells) {
        // The first side moves when black is to move and it plays black, or when white is to move
        // and it plays white.
        const bool firstToMove = (p.who == BLACK) == firstBlack;
        const ScoredMove m = players.searches[firstToMove ? 0 : 1].choose(p, moveLimits(options));
        // The colour is read before makeMove, so madeFive checks the stone just placed against the
        // side that placed it.
        const int colour = p.who;
        p.makeMove(m.x, m.y);
        if (madeFive(p, m, colour)) return firstToMove ? 1.0 : 0.0;
    }
    return 0.5;
}

// The start of pair `number`: the first whose search value is near even.
RecordedGame balancedStart(uint64_t number, const SelfPlayOptions& options,
                           const std::vector<Opening>& openings, MatchPlayers& players) {
    for (int start = 0; start < kMaxStarts; ++start) {
        // Only the first side's search judges the start, fresh after newGame.
        players.searches[0].newGame();
        RecordedGame game = setUpStart(number, start, options, openings, players.position);
        const ScoredMove first = players.searches[0].choose(players.position, moveLimits(options));
        // With maxOpeningValue 100, a first score of -80 keeps this start, while 150 moves on to
        // start + 1.
        if (std::abs(first.score) <= options.maxOpeningValue) return game;
    }
    throw SelfPlayError("no start of pair " + std::to_string(number) + " is within " +
                        std::to_string(options.maxOpeningValue) + " of even");
}

// Puts the start's stones on the position again.
void replayStart(const RecordedGame& start, int size, Position& p) {
    // The limit is set before clearPosition; then the opening stones and the start's recorded
    // moves are replayed in order.
    p.limit = size + kBorder;
    p.clearPosition();
    for (const WirePoint stone : start.opening)
        p.makeMove(toInternal(stone).x, toInternal(stone).y);
    for (const RecordedMove& m : start.moves)
        p.makeMove(toInternal(m.cell).x, toInternal(m.cell).y);
}

class Tally {
public:
    Tally(NodeMatchResult& r, size_t pairs, std::FILE* to)
        : result(r), scores(pairs), done(pairs, false), progress(to), last(clockMs()) {}

    // a and b are the first side's scores in its two games; a win and a draw add one win and one
    // draw and store the pair mean 0.75.
    void add(uint64_t number, double a, double b) {
        const std::lock_guard<std::mutex> lock(mutex);
        for (const double s : {a, b}) {
            result.wins += s == 1.0;
            result.losses += s == 0.0;
            result.draws += s == 0.5;
        }
        scores[number] = (a + b) / 2;
        done[number] = true;
        // Progress is timed only when add is called, so at most one line per period.
        if (progress && clockMs() - last >= kProgressPeriodMs) {
            last = clockMs();
            report();
        }
    }
    void report() const {
        const PairElo e = pairElo(finished());
        std::fprintf(progress, "korvane-selfplay: +%d -%d =%d, %.1f%%, Elo %+.0f [%+.0f, %+.0f]\n",
                     result.wins, result.losses, result.draws, 100 * e.score, e.elo, e.low, e.high);
        std::fflush(progress);
    }
    // The finished pairs, in the order of their starts.
    std::vector<double> finished() const {
        std::vector<double> out;
        for (size_t i = 0; i < scores.size(); ++i)
            if (done[i]) out.push_back(scores[i]);
        return out;
    }

private:
    std::mutex mutex;
    NodeMatchResult& result;
    std::vector<double> scores;
    std::vector<bool> done;
    std::FILE* progress;
    int64_t last;
};

double eloOf(double score) {
    // The clamp keeps the logarithm finite; a score of 0.75 gives -400 * log10(1/3), about +191.
    const double s = std::clamp(score, 1e-3, 1 - 1e-3);
    return -400 * std::log10(1 / s - 1);
}

}  // namespace

PairElo pairElo(const std::vector<double>& pairScores) {
    PairElo e;
    const size_t n = pairScores.size();
    // No pairs leave the defaults: score 0.5 and Elo 0 with an empty interval.
    if (n == 0) return e;
    double sum = 0, squares = 0;
    for (const double s : pairScores) sum += s, squares += s * s;
    e.score = sum / double(n);
    // This is the sample variance from the sum and the sum of squares, floored at zero against
    // rounding; for {1, 0.5} it is (1.25 - 2 * 0.5625) / 1 = 0.125.
    const double variance =
        n > 1 ? std::max(0.0, (squares - double(n) * e.score * e.score) / double(n - 1)) : 0;
    // 1.96 standard errors: for the two pairs above, 1.96 * sqrt(0.0625) = 0.49. Each bound goes
    // through eloOf separately.
    const double margin = 1.96 * std::sqrt(variance / double(n));
    e.elo = eloOf(e.score);
    e.low = eloOf(e.score - margin);
    e.high = eloOf(e.score + margin);
    return e;
}

NodeMatchResult runNodeMatch(const NodeMatchOptions& options, const std::atomic<bool>& stop,
                             std::FILE* progress) {
    const SelfPlayOptions& play = options.play;
    const std::vector<Opening> openings = loadOpenings(play);
    Engine().setRule(play.rule);
    NodeMatchResult result;
    // The tally is sized to the pair count, so pair numbers 0 to games - 1 index it directly.
    Tally tally(result, size_t(play.games), progress);
    std::atomic<uint64_t> next{0};
    std::exception_ptr failure;
    std::mutex failureMutex;
    std::atomic<bool> failed{false};
    const auto run = [&] {
        try {
            auto players = std::make_unique<MatchPlayers>();
            players->searches[0].setTables(options.first);
            players->searches[1].setTables(options.second);
            // next++ hands each pair number to exactly one thread; a number past the count ends
            // that thread.
            for (uint64_t n = next++; n < uint64_t(play.games); n = next++) {
                const RecordedGame start = balancedStart(n, play, openings, *players);
                double scores[2];
                // Black for the first side comes first; scores is indexed by firstBlack. A stop
                // between the two games drops the pair unrecorded.
                for (int firstBlack = 1; firstBlack >= 0; --firstBlack) {
                    if (stop.load() || failed.load()) return;
                    replayStart(start, play.size, players->position);
                    scores[firstBlack] = playGame(*players, play, firstBlack == 1);
                }
                tally.add(n, scores[1], scores[0]);
            }
        } catch (...) {
            // Only the first failure is kept; failed stops the other threads before their next
            // game.
            const std::lock_guard<std::mutex> lock(failureMutex);
            if (!failure) failure = std::current_exception();
            failed.store(true);
        }
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < play.threads; ++i) threads.emplace_back(run);
    for (std::thread& t : threads) t.join();
    if (failure) std::rethrow_exception(failure);
    // After a stop, this holds only the finished pairs.
    result.pairScores = tally.finished();
    if (progress) tally.report();
    return result;
}

}  // namespace korvane
