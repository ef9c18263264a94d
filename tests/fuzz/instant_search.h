#pragma once

// A move choice without a search, for fuzzing the protocol at thousands of sessions a
// second: every handler and output path runs as in the engine, only the move requests
// cost nothing.

#include <cstdint>
#include <memory>

#include "engine/search/move_search.h"
#include "engine/search/reference/ai.h"

namespace korvane::fuzz {

// Plays the first candidate of the move ordering, or the first free cell when no
// candidate is near a stone (the empty board, a full neighbourhood).
class InstantSearch final : public MoveSearch {
public:
    explicit InstantSearch(AI& engineState) : ai(engineState) {}

    // `position` is the AI itself: its move generator orders the candidates.
    ScoredMove chooseMove(Position&, const SearchSettings&) override {
        ai.startSearch();
        ai.generateMoves(ai.rootMoves);
        if (ai.rootMoves.last < 0) return ai.firstFreeCell();
        return ai.rootMoves.moves[0];
    }
    // Keeps no table of its own; the engine's stays as it was made.
    bool resizeTable(uint32_t) override { return true; }
    uint32_t tableEntries() const override { return ai.hashEntries; }

private:
    AI& ai;
};

inline std::unique_ptr<MoveSearch> instantSearch(AI& ai) {
    return std::make_unique<InstantSearch>(ai);
}

}  // namespace korvane::fuzz
