#include "engine/search/pro/move_timer.h"

#include <algorithm>

namespace korvane {

namespace {
constexpr int64_t kMinBudgetMs = 20;
// A move may take this share of the time left in the match: enough for the rest of a
// long game, and more per move early while plenty is left.
constexpr int64_t kMovesPlanned = 15;
// Kept back from the budget for the last nodes, playing the move and writing it; the
// iterations are planned on the rest.
constexpr int64_t kMaxReserveMs = 30;
constexpr int64_t kMinReserveMs = 3;
// The hard limit keeps more, half of a short budget at most: what a manager measures past
// the engine's clock (the last nodes, its pipes, the process switches; up to 21 ms
// natively with both cores busy, about 25 ms under Wine) and a margin of 20 ms.
constexpr int64_t kHardReserveMs = 50;
// An iteration is started only while less than this share (in percent) of the budget
// has gone: the next one usually takes longer than all before it together.
constexpr int64_t kSoftPercent = 60;
}  // namespace

MoveTimer MoveTimer::plan(int64_t now, int32_t turnTimeout, int32_t timeLeft,
                          int32_t matchTimeout) {
    // A manager that sets a match time but never sends time_left leaves the whole match.
    if (matchTimeout > 0) timeLeft = std::min(timeLeft, matchTimeout);
    int64_t budget = turnTimeout > 0 ? turnTimeout : kMinBudgetMs;
    // Without a match clock time_left stays large (by default 1048575) and binds nothing.
    budget = std::min<int64_t>(budget, std::max<int32_t>(0, timeLeft) / kMovesPlanned);
    budget = std::max(budget, kMinBudgetMs);
    const int64_t usable = budget - std::clamp(budget / 16, kMinReserveMs, kMaxReserveMs);
    const int64_t hard = now + budget - std::clamp(budget / 2, kMinReserveMs, kHardReserveMs);
    return {now, std::min(now + usable * kSoftPercent / 100, hard), hard};
}

}  // namespace korvane
