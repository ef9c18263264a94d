#pragma once

#include <atomic>
#include <cstdint>

namespace korvane {

// Milliseconds of wall time since the process started, from a monotonic clock.
int64_t clockMs();

// The deadline of one search and the flag set once it has passed. Each caller counts its
// calls in a counter of its own and reads the clock every `period` of them; within
// kNearDeadlineMs of the deadline every kNearPeriod calls instead, since a full period
// of slow nodes (threat searches, first touches of a large table) can take tens of
// milliseconds and would carry the search that far past the deadline.
class SearchClock {
public:
    static constexpr int64_t kNearDeadlineMs = 50;
    static constexpr int kNearPeriod = 25;

    // A new search that must stop at `deadlineMs` on the clock of clockMs.
    void start(int64_t deadlineMs) {
        deadline = deadlineMs;
        abortSearch.store(0, std::memory_order_relaxed);
    }
    // Counts a call of the caller whose counter is `counter`; true once the deadline has
    // passed.
    bool check(int32_t& counter, int period) {
        if (++counter >= period) read(counter, period);
        return stopped();
    }
    bool stopped() const { return abortSearch.load(std::memory_order_relaxed) != 0; }

    int64_t deadline = 0;
    std::atomic<int> abortSearch{0};

private:
    void read(int32_t& counter, int period);
};

}  // namespace korvane
