#pragma once

// Self-play of Korvane Pro against itself, the games the learned evaluation is trained
// from (tuning/game_record.h has their file). Each game is fixed by the run's seed and
// its number alone: the same options give the same games whatever the thread count and
// however often the run was stopped and resumed.

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/search/pro/pro_search.h"
#include "tuning/game_record.h"
#include "tuning/opening_list.h"

namespace korvane {

struct SelfPlayOptions {
    std::string out;  // the game file, appended to
    int size = 15;
    int rule = 0;  // 0 free-style, 1 exact five
    int threads = 2;
    // Per move: tree nodes (0: none) and milliseconds (0: none); at least one is set.
    int64_t nodes = 0;
    int timeMs = 0;
    uint64_t seed = 1;
    int64_t games = 0;  // the run ends once the file holds this many (0: when stopped)
    // A start whose first search value lies further from even than this is replaced.
    int maxOpeningValue = 100;
    std::vector<std::string> openingFiles;
    // Tables other than the built-in ones, for games of a table set on trial; the name
    // (a file's base name, or `hand`) goes into the file's heading.
    std::optional<ProTables> tables;
    std::string tablesName;
};

// A file that cannot be resumed with these options, an unreadable list, no openings.
struct SelfPlayError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The line that heads a new game file and must head a resumed one: every option that
// decides the games.
std::string selfPlayHeading(const SelfPlayOptions& options);

// Plays games into options.out, after the games already there, until it holds
// options.games or `stop` is set; a line cut short at the end of the file (a run killed
// mid-write) is dropped first. Progress goes to `progress` (nullptr: none). Returns the
// games in the file. Throws SelfPlayError and GameFileError.
int64_t runSelfPlay(const SelfPlayOptions& options, const std::atomic<bool>& stop,
                    std::FILE* progress);

}  // namespace korvane
