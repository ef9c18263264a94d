#pragma once

#include <cstdint>

#include "engine/board/position.h"

namespace korvane {

using PvList = MoveListOf<60>;

// Fills `line` with the principal variation from `move`: each move is played and next()
// gives the one after it, until a move is not free or `depth` moves are in the line.
// The position is given back as it came.
template <typename NextMove>
void collectPv(Position& position, PvList& line, ScoredMove move, int depth, NextMove next) {
    line.last = -1;
    while (line.size() < depth && line.size() < PvList::capacity &&
           position.isFree(move.x, move.y)) {
        line.push(move);
        position.makeMove(move.x, move.y);
        move = next();
    }
    for (int i = line.last; i >= 0; --i) position.unmakeMove(line.moves[i].x, line.moves[i].y);
}

// What the root search tells about one finished iteration.
struct IterationReport {
    int depth;
    int maxPly;
    int value;
    ScoredMove move;
    int64_t time;     // milliseconds since the iteration started, read when reporting
    int64_t elapsed;  // the iteration's duration, at least 1
    int64_t nodes;
    int64_t threatNodes;
};

// Receives the search report; the protocol layer formats it. The engine never prints.
class SearchReporter {
public:
    virtual void searchStarted() = 0;
    virtual void iterationFinished(const IterationReport& report) = 0;
    virtual void principalVariation(const PvList& pv) = 0;

protected:
    ~SearchReporter() = default;
};

}  // namespace korvane
