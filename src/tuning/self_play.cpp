#include "tuning/self_play.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

#include "engine/engine.h"
#include "engine/eval/values.h"
#include "engine/search/clock.h"
#include "engine/search/pro/pro_search.h"
#include "tuning/game_start.h"

namespace korvane {

namespace {

// Starts tried for one game before the options are taken to allow none.
constexpr int kMaxStarts = 1000;
// Seconds between progress lines.
constexpr int64_t kProgressPeriodMs = 10000;

// One thread's engine: its own position and search (the pattern tables behind them are
// process-wide and set once per run for its rule).
struct SelfPlayer {
    Position position;
    ProSearch search;
};

// The outside's request to stop, or a failure of one of the threads.
struct StopFlags {
    const std::atomic<bool>& outside;
    std::atomic<bool> failed{false};
    bool operator()() const {
        return outside.load(std::memory_order_relaxed) || failed.load(std::memory_order_relaxed);
    }
};

// Plays `game` from the player's position to its end, the first move `first` already
// chosen; false when `stop` came first.
bool playOut(RecordedGame& game, ScoredMove first, const SelfPlayOptions& options,
             SelfPlayer& player, const StopFlags& stop) {
    Position& p = player.position;
    const int cells = options.size * options.size;
    for (ScoredMove m = first;;) {
        // The block of a five, the only move, is made without a search and has no value.
        const bool forced = p.patternCount[p.opp][Five] > 0 && p.patternCount[p.who][Five] == 0;
        game.moves.push_back({toWire(m), !forced, forced ? 0 : m.score, toWire(m)});
        const int colour = p.who;
        p.makeMove(m.x, m.y);
        if (madeFive(p, m, colour)) {
            game.winner = colour;
            return true;
        }
        if (p.history.last + 1 >= cells) return true;  // a full board: a draw
        if (stop()) return false;
        m = player.search.choose(p, moveLimits(options));
    }
}

// Game `number`: the first of its starts whose search value is near even, played out;
// nothing when `stop` came first.
std::optional<RecordedGame> playGame(uint64_t number, const SelfPlayOptions& options,
                                     const std::vector<Opening>& openings, SelfPlayer& player,
                                     const StopFlags& stop) {
    for (int start = 0; start < kMaxStarts; ++start) {
        if (stop()) return std::nullopt;
        player.search.newGame();
        RecordedGame game = setUpStart(number, start, options, openings, player.position);
        const ScoredMove first = player.search.choose(player.position, moveLimits(options));
        if (std::abs(first.score) > options.maxOpeningValue) continue;
        if (!playOut(game, first, options, player, stop)) return std::nullopt;
        return game;
    }
    throw SelfPlayError("no start of game " + std::to_string(number) + " is within " +
                        std::to_string(options.maxOpeningValue) + " of even");
}

// Writes finished games in the order of their numbers, so that the file holds games 0 to
// n - 1 whatever order the threads finish them in, and reports progress.
class GameWriter {
public:
    GameWriter(std::ofstream& file, int64_t gamesThere, std::FILE* progressTo)
        : out(file),
          next(uint64_t(gamesThere)),
          progress(progressTo),
          startMs(clockMs()),
          lastReportMs(startMs) {}

    void add(uint64_t number, const RecordedGame& game) {
        const std::lock_guard<std::mutex> lock(mutex);
        finished.emplace(number, game);
        for (auto it = finished.begin(); it != finished.end() && it->first == next;
             it = finished.erase(it), ++next) {
            out << formatGame(it->second) << '\n' << std::flush;
            positions += std::count_if(it->second.moves.begin(), it->second.moves.end(),
                                       [](const RecordedMove& m) { return m.searched; });
            ++gamesWritten;
        }
        if (!out) throw SelfPlayError("cannot write the game file");
        if (clockMs() - lastReportMs >= kProgressPeriodMs) report();
    }
    // Games in the file.
    int64_t games() {
        const std::lock_guard<std::mutex> lock(mutex);
        return int64_t(next);
    }
    void report() {
        lastReportMs = clockMs();
        if (!progress) return;
        const double hours = double(std::max<int64_t>(1, lastReportMs - startMs)) / 3.6e6;
        std::fprintf(progress,
                     "korvane-selfplay: %llu games in the file, %lld written now with %lld "
                     "positions, %.0f positions/hour\n",
                     static_cast<unsigned long long>(next), static_cast<long long>(gamesWritten),
                     static_cast<long long>(positions), double(positions) / hours);
        std::fflush(progress);
    }

private:
    std::mutex mutex;
    std::ofstream& out;
    std::map<uint64_t, RecordedGame> finished;
    uint64_t next;
    std::FILE* progress;
    int64_t gamesWritten = 0;
    int64_t positions = 0;
    int64_t startMs;
    int64_t lastReportMs;
};

// Readies the game file: a new one gets the heading; an existing one must carry the same
// heading, loses a line cut short at its end, and tells how many games it holds.
int64_t prepareFile(const SelfPlayOptions& options) {
    std::string text;
    {
        std::ifstream in(options.out, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        text = all.str();
    }
    const std::string heading = selfPlayHeading(options);
    if (text.empty()) {
        std::ofstream out(options.out, std::ios::binary | std::ios::trunc);
        out << kGameFileHeader << '\n' << heading << '\n';
        if (!out) throw SelfPlayError("cannot write " + options.out);
        return 0;
    }
    const std::string expected = std::string(kGameFileHeader) + '\n' + heading + '\n';
    if (text.compare(0, expected.size(), expected) != 0)
        throw SelfPlayError(options.out + " was made with other options; its heading is not '" +
                            heading + "'");
    const size_t whole = text.rfind('\n') + 1;
    if (whole < text.size()) {
        text.resize(whole);
        std::filesystem::resize_file(options.out, whole);
    }
    std::istringstream in(text);
    return int64_t(readGames(in, options.out).size());
}

}  // namespace

std::string selfPlayHeading(const SelfPlayOptions& options) {
    std::ostringstream h;
    h << "# korvane-selfplay size " << options.size << " rule " << options.rule << " seed "
      << options.seed << " nodes " << options.nodes << " time-ms " << options.timeMs
      << " max-opening-value " << options.maxOpeningValue << " openings";
    for (const std::string& file : options.openingFiles)
        h << ' ' << file.substr(file.find_last_of('/') + 1);
    if (options.tables) h << " tables " << options.tablesName;
    return h.str();
}

int64_t runSelfPlay(const SelfPlayOptions& options, const std::atomic<bool>& stop,
                    std::FILE* progress) {
    const std::vector<Opening> openings = loadOpenings(options);
    // The process-wide pattern tables, for the run's rule.
    Engine().setRule(options.rule);
    const int64_t gamesThere = prepareFile(options);
    std::ofstream file(options.out, std::ios::binary | std::ios::app);
    GameWriter writer(file, gamesThere, progress);
    std::atomic<uint64_t> nextGame{uint64_t(gamesThere)};
    StopFlags flags{stop};
    std::exception_ptr failure;
    std::mutex failureMutex;
    const auto play = [&] {
        try {
            auto player = std::make_unique<SelfPlayer>();
            if (options.tables) player->search.setTables(*options.tables);
            for (;;) {
                const uint64_t number = nextGame.fetch_add(1);
                if (options.games > 0 && number >= uint64_t(options.games)) return;
                const std::optional<RecordedGame> game =
                    playGame(number, options, openings, *player, flags);
                if (!game) return;
                writer.add(number, *game);
            }
        } catch (...) {
            const std::lock_guard<std::mutex> lock(failureMutex);
            if (!failure) failure = std::current_exception();
            flags.failed.store(true, std::memory_order_relaxed);
        }
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < options.threads; ++i) threads.emplace_back(play);
    for (std::thread& t : threads) t.join();
    if (failure) std::rethrow_exception(failure);
    writer.report();
    return writer.games();
}

}  // namespace korvane
