#pragma once

// What both engines' searches share: the move search interface, the search clock and
// report, and the threat searches.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/board/position.h"
#include "engine/search/search_report.h"

namespace korvane {

class AI;

// The slots of either engine's table until the manager asks for another size.
inline constexpr uint32_t kDefaultHashEntries = 1u << 20;

// What a move is asked for with: the engine's settings at the time of asking.
struct SearchSettings {
    int32_t turnTimeout;
    int32_t timeLeft;
    int32_t timeoutMatch;  // milliseconds for the whole match, 0 for no limit
    int32_t maxDepth;
    int32_t rule;              // 0 free-style, kRuleRenju set renju, else exact five
    SearchReporter* reporter;  // nullptr: nothing is reported
};

// How an engine chooses its moves. The engine owns one and tells it of every change
// that voids what it may keep from one move to the next.
class MoveSearch {
public:
    virtual ~MoveSearch() = default;

    // The move for the side to move of `position`, in internal coordinates; it is not
    // played, and the position is given back as it came.
    virtual ScoredMove chooseMove(Position& position, const SearchSettings& settings) = 0;
    // A new game began (START, RESTART, BOARD).
    virtual void newGame() {}
    // The rule or the weights changed: stored results no longer hold.
    virtual void evaluationChanged() {}
    // Gives the transposition table `entries` slots of 16 bytes; false when the memory
    // cannot be had, the table then staying as it was.
    virtual bool resizeTable(uint32_t entries) = 0;
    // The slots of the transposition table this search uses.
    virtual uint32_t tableEntries() const = 0;
};

// Makes the move choice of the engine whose position and settings are `ai`.
using SearchFactory = std::function<std::unique_ptr<MoveSearch>(AI& ai)>;

}  // namespace korvane
