/*
 * Negamax alpha-beta over the AI's position. Each alphaBeta call counts a node, reads the clock
 * every kSearchClockPeriod calls, then tries in turn the transposition slot, the threat probes,
 * the static evaluation at depth 0, and finally expand. Expand plays each generated move, recurses
 * with the window negated and records the outcome through storeEntry. A stopped clock makes every
 * level return 0 without storing anything, so a cut-short value never enters the table.
 */
#include "engine/search/clock.h"
#include "engine/search/reference/ai.h"

namespace korvane {

namespace {
constexpr int kSearchClockPeriod = 1000;
}  // namespace

void AI::storeEntry(int depth, Bound bound, int value, ScoredMove move) {
    HashEntry& slot = hashTable[hashKey & hashMask];
    const uint64_t key = tableKey();
    // A deeper entry for the same position is kept; an entry for any other position in the slot is
    // always overwritten.
    if (slot.key == key && slot.depth > depth) return;
    slot = {key, int8_t(depth), bound, int8_t(move.x), int8_t(move.y), value};
}

// Probe step: true when the table settles the node, with its value in `value`.
static bool probeSettles(const HashEntry& slot, uint64_t key, int depth, int alpha, int beta,
                         int& value) {
    if (slot.key != key || slot.depth < depth) return false;
    if (slot.bound == Exact || (slot.bound == UpperBound && slot.value <= alpha)) {
        value = slot.value;
        return true;
    }
    if (slot.bound == LowerBound && slot.value >= beta) {
        // A fail-high returns beta, not the stored value, keeping the result inside the window.
        value = beta;
        return true;
    }
    return false;
}

int AI::threatCheck(int depth) {
    // The three-threat probe runs only during the kVctIteration pass and with two or more plies
    // left; otherwise only fours are tried.
    if (useVctInSearch && depth >= 2) {
        if (int v = vctProbe(kVctProofDepth)) return v;
    }
    return vcfProbe();
}

int AI::expand(int depth, int alpha, int beta) {
    MoveList list;
    generateMoves(list);
    if (list.last >= 0) {
        // generateMoves marks a one-move list kWin when the side to move has a five or an open
        // four, and -kWin when the opponent has two five points; subtracting ply makes nearer wins
        // score higher.
        if (list.moves[0].score == kWin) return kWin - ply;
        if (list.moves[0].score == -kWin) return ply - kWin;
    }
    Bound bound = UpperBound;
    // If no move raises alpha, the first, best-ordered move is still stored for move ordering.
    ScoredMove best = list.last >= 0 ? list.moves[0] : ScoredMove{0, 0, 0};
    for (int i = 0; i <= list.last; ++i) {
        const ScoredMove m = list.moves[i];
        makeMove(m.x, m.y);
        const int v = -alphaBeta(depth - 1, -beta, -alpha);
        unmakeMove(m.x, m.y);
        if (clock.stopped()) return 0;
        if (v >= beta) {
            // The entry keeps the best move so far, not necessarily the one that cut.
            storeEntry(depth, LowerBound, beta, best);
            return beta;
        }
        if (v > alpha) {
            alpha = v;
            bound = Exact;
            best = m;
        }
    }
    storeEntry(depth, bound, alpha, best);
    return alpha;
}

int AI::alphaBeta(int depth, int alpha, int beta) {
    ++searchNodes;
    if (clock.check(searchClockCounter, kSearchClockPeriod)) return 0;

    int value;
    if (probeSettles(hashSlot(), tableKey(), depth, alpha, beta, value)) return value;
    if (int v = threatCheck(depth)) return v;
    if (depth == 0) return evaluate();
    return expand(depth, alpha, beta);
}

}  // namespace korvane
