/*
 * Measures wall time from process start and sets a search's stop flag once its deadline passes.
 */
#include "engine/search/clock.h"

#include <chrono>

namespace korvane {

namespace {
// Captured during static initialization, so clockMs counts from about process start.
const auto processStart = std::chrono::steady_clock::now();
}

int64_t clockMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 processStart)
        .count();
}

void SearchClock::read(int32_t& counter, int period) {
    const int64_t now = clockMs();
    if (now > deadline) abortSearch.store(1, std::memory_order_relaxed);
    // Close to the deadline, the counter restarts at period - kNearPeriod, so the next read comes
    // after 25 calls: with a period of 1000 it restarts at 975.
    counter = now + kNearDeadlineMs >= deadline ? period - kNearPeriod : 0;
}

}  // namespace korvane
