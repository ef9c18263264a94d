// libFuzzer target: make, unmake and replay steps on the engine's board, its consistency
// checked after every step (board_steps.h). The steps checked, by size and by rule, are
// printed at exit.

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "fuzz/board_steps.h"

namespace {

korvane::fuzz::BoardStepCounts counts;

void printCounts() {
    using korvane::fuzz::kBoardRules;
    std::fprintf(stderr, "board steps checked: %" PRId64 "\nby rule:", counts.total);
    for (size_t r = 0; r < kBoardRules.size(); ++r)
        std::fprintf(stderr, " %d:%" PRId64, kBoardRules[r], counts.byRule[r]);
    std::fprintf(stderr, "\nby size:");
    for (int s = korvane::kMinSize; s <= korvane::kMaxSize; ++s)
        std::fprintf(stderr, " %d:%" PRId64, s, counts.bySize[s]);
    std::fprintf(stderr, "\n");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::atexit(printCounts);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static korvane::fuzz::BoardStepper stepper;
    const korvane::fuzz::BoardRun run = stepper.run(data, size, counts);
    if (!run.failure.empty()) {
        std::fprintf(stderr, "board %d, rule %d: the board disagrees with its stones after %s\n",
                     run.size, run.rule, run.failure.c_str());
        std::abort();
    }
    return 0;
}
