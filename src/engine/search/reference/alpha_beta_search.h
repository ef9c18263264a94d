#pragma once

#include <memory>
#include <new>

#include "engine/search/move_search.h"
#include "engine/search/reference/ai.h"

namespace korvane {

// Iterative-deepening alpha-beta with the threat searches (AI::searchRoot), over the
// AI's own transposition table, which it gives the default size, and settings.
class AlphaBetaSearch final : public MoveSearch {
public:
    explicit AlphaBetaSearch(AI& searched) : ai(searched) {
        if (!resizeTable(kDefaultHashEntries)) throw std::bad_alloc();
    }

    // `position` is the AI itself, and the settings are its own.
    ScoredMove chooseMove(Position&, const SearchSettings&) override { return ai.searchRoot(); }
    // An unchanged size keeps the stored entries.
    bool resizeTable(uint32_t entries) override {
        return entries == ai.hashEntries || ai.resizeHashTable(entries);
    }
    uint32_t tableEntries() const override { return ai.hashEntries; }

private:
    AI& ai;
};

inline std::unique_ptr<MoveSearch> alphaBetaSearch(AI& ai) {
    return std::make_unique<AlphaBetaSearch>(ai);
}

}  // namespace korvane
