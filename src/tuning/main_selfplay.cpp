// korvane-selfplay [options] --out FILE: Korvane Pro plays itself and appends the games to
// FILE (tuning/game_record.h), one game per thread at a time. Started again on the same
// file with the same options, it goes on with the next game; the same options give the
// same games whatever the thread count.
//   --out FILE        the game file (required)
//   --size N          the board (default 15)
//   --rule R          0 free-style (default), 1 exact five
//   --threads N       games played at once (default 2)
//   --nodes N         tree nodes per move (default 50000; 0 for none, with --time-ms)
//   --time-ms N       milliseconds per move, by Pro's time plan (default 0: none); the
//                     games then depend on the machine
//   --seed N          the run's seed (default 1)
//   --games N         end once the file holds N games (default 0: at Ctrl-C)
//   --max-opening-value V  a start whose first search value is further from even is
//                     replaced by another (default 100)
//   --openings FILE   an opening list, again for more (default: the list for the board
//                     in data/openings, read from the working folder)
//   --tables T        Pro's tables, as a side of --match below (default: the built-in
//                     ones); named in the file's heading
// Progress goes to the standard error every ten seconds. Ctrl-C (or SIGTERM) ends the
// run after the moves under way; unfinished games are not written.
//
// korvane-selfplay --match A B [options]: instead, a match of two table sets of Pro at
// the node budget (tuning/node_match.h): --games N pairs of games (default 100) from the
// same kind of starts, each side black once. A and B are each `hand` (the hand-made move
// order and evaluation), `builtin` (the tables built into the engine) or a model file
// (korvane-train's), which `order:FILE` or `value:FILE` uses for that part alone. The
// result and its Elo interval go to the standard output.
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/eval/built_in_model.h"
#include "tuning/node_match.h"
#include "tuning/self_play.h"

namespace {

using namespace korvane;

constexpr int64_t kDefaultNodes = 50000;
constexpr int64_t kDefaultPairs = 100;

std::atomic<bool> stopRequested{false};

extern "C" void requestStop(int) {
    stopRequested.store(true);
}

[[noreturn]] void usage(const std::string& problem) {
    std::fprintf(stderr,
                 "korvane-selfplay: %s\nusage: korvane-selfplay --out FILE [--size N] [--rule R] "
                 "[--threads N] [--nodes N] [--time-ms N] [--seed N] [--games N] "
                 "[--max-opening-value V] [--openings FILE]... [--tables T]\n"
                 "       korvane-selfplay --match A B [the options above but --out]\n",
                 problem.c_str());
    std::exit(2);
}

int64_t number(const std::string& text, int64_t low, int64_t high) {
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || v < low || v > high) usage("bad value '" + text + "'");
    return v;
}

struct Arguments {
    SelfPlayOptions play;
    std::vector<std::string> match;  // the two sides' tables, or empty for self-play
    std::string tables;              // self-play's tables, or empty for the built-in ones
};

Arguments parseArguments(int argc, char** argv) {
    Arguments a;
    SelfPlayOptions& o = a.play;
    o.nodes = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) usage(arg + " lacks its value");
        const std::string v = argv[++i];
        if (arg == "--match") {
            if (i + 1 >= argc) usage("--match takes two table sets");
            a.match = {v, argv[++i]};
        } else if (arg == "--out")
            o.out = v;
        else if (arg == "--size")
            o.size = int(number(v, 9, 24));
        else if (arg == "--rule")
            o.rule = int(number(v, 0, 1));
        else if (arg == "--threads")
            o.threads = int(number(v, 1, 64));
        else if (arg == "--nodes")
            o.nodes = number(v, 0, int64_t(1) << 40);
        else if (arg == "--time-ms")
            o.timeMs = int(number(v, 0, 1000000));
        else if (arg == "--seed")
            o.seed = uint64_t(number(v, 0, INT64_MAX));
        else if (arg == "--games")
            o.games = number(v, 0, INT64_MAX);
        else if (arg == "--max-opening-value")
            o.maxOpeningValue = int(number(v, 0, 100000));
        else if (arg == "--openings")
            o.openingFiles.push_back(v);
        else if (arg == "--tables")
            a.tables = v;
        else
            usage("unknown option " + arg);
    }
    if (o.out.empty() && a.match.empty()) usage("no --out file");
    if (!a.match.empty() && o.games == 0) o.games = kDefaultPairs;
    if (o.nodes < 0) o.nodes = o.timeMs > 0 ? 0 : kDefaultNodes;
    if (o.nodes == 0 && o.timeMs == 0) usage("neither a node budget nor a time per move");
    if (o.openingFiles.empty())
        o.openingFiles.push_back(o.size == 15 ? "data/openings/piskvork_openings_15.txt"
                                              : "data/openings/piskvork_openings.txt");
    return a;
}

// A side's tables: `hand`, `builtin` or a model file, read into `models`.
ProTables tablesOf(const std::string& source, int rule,
                   std::vector<std::unique_ptr<LearnedModel>>& models) {
    if (source == "hand") return {};
    if (source == "builtin") return {builtInTables(rule), builtInTables(rule)};
    const size_t colon = source.find(':');
    const std::string part = colon == std::string::npos ? "" : source.substr(0, colon);
    if (part == "order" || part == "value") {
        const ProTables t = tablesOf(source.substr(colon + 1), rule, models);
        return part == "order" ? ProTables{t.order, nullptr} : ProTables{nullptr, t.value};
    }
    std::ifstream in(source, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) throw std::runtime_error("cannot read " + source);
    models.push_back(std::make_unique<LearnedModel>(parseModel(text.str())));
    const LearnedTables& t = models.back()->rules[rule];
    if (t.scale == 0)
        throw std::runtime_error(source + " has no tables for rule " + std::to_string(rule));
    return {&t, &t};
}

// A table source as a game file's heading names it, without its file's folder:
// `order:a/b.txt` is order:b.txt.
std::string headingName(const std::string& source) {
    const size_t slash = source.find_last_of('/');
    if (slash == std::string::npos) return source;
    const size_t colon = source.find(':');
    return (colon < slash ? source.substr(0, colon + 1) : "") + source.substr(slash + 1);
}

int runMatch(const Arguments& a) {
    std::vector<std::unique_ptr<LearnedModel>> models;
    NodeMatchOptions options{a.play, tablesOf(a.match[0], a.play.rule, models),
                             tablesOf(a.match[1], a.play.rule, models)};
    const NodeMatchResult r = runNodeMatch(options, stopRequested, stderr);
    const PairElo e = pairElo(r.pairScores);
    std::printf(
        "%s vs %s, %zu pairs at %lld nodes per move, %dx%d: +%d -%d =%d, %.1f%%, Elo %+.0f [%+.0f, "
        "%+.0f]\n",
        a.match[0].c_str(), a.match[1].c_str(), r.pairScores.size(),
        static_cast<long long>(a.play.nodes), a.play.size, a.play.size, r.wins, r.losses, r.draws,
        100 * e.score, e.elo, e.low, e.high);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Arguments arguments = parseArguments(argc, argv);
    const SelfPlayOptions& options = arguments.play;
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    try {
        if (!arguments.match.empty()) return runMatch(arguments);
        std::vector<std::unique_ptr<LearnedModel>> models;
        if (!arguments.tables.empty()) {
            arguments.play.tables = tablesOf(arguments.tables, options.rule, models);
            arguments.play.tablesName = headingName(arguments.tables);
        }
        const int64_t games = runSelfPlay(options, stopRequested, stderr);
        std::fprintf(stderr, "korvane-selfplay: %s holds %lld games\n", options.out.c_str(),
                     static_cast<long long>(games));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "korvane-selfplay: %s\n", e.what());
        return 1;
    }
}
