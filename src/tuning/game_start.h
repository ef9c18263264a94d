#pragma once

// How the in-process games of the tuning tools start and are played: a seeded opening of
// the lists with a few random moves near the stones, and Pro's limits per move. Self-play
// and the node match share them, so that both play the same kind of game.

#include <cstdint>
#include <vector>

#include "engine/board/position.h"
#include "engine/search/pro/pro_search.h"
#include "tuning/game_record.h"
#include "tuning/opening_list.h"
#include "tuning/self_play.h"

namespace korvane {

// SplitMix64: a small generator whose stream is the same on every platform (the standard
// library's distributions are not).
class Random {
public:
    explicit Random(uint64_t seed) : state(seed) {}
    uint64_t next() {
        uint64_t z = (state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // Uniform enough in 0..n-1 for n far below 2^64.
    size_t below(size_t n) { return size_t(next() % n); }

private:
    uint64_t state;
};

// Sets up start `start` of game `number` on `position`: an opening of the lists and one
// to four random moves near the stones, recorded unsearched. The start follows from the
// options' seed, the number and the start alone.
RecordedGame setUpStart(uint64_t number, int start, const SelfPlayOptions& options,
                        const std::vector<Opening>& openings, Position& position);

// What one move's search may spend under the options: their node budget, their time.
ProLimits moveLimits(const SelfPlayOptions& options);

// Whether the stone of `colour` just placed on `m` made five.
inline bool madeFive(const Position& p, ScoredMove m, int colour) {
    return p.cells[m.y][m.x].hasPattern(colour, Five);
}

// The openings of every list of the options, in the order given; throws SelfPlayError.
std::vector<Opening> loadOpenings(const SelfPlayOptions& options);

}  // namespace korvane
