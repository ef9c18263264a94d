#pragma once

// The reference engine: its state AI and its alpha-beta search over it.

#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/board/position.h"
#include "engine/eval/evaluate.h"
#include "engine/search/move_search.h"
#include "engine/search/reference/hash_entry.h"
#include "engine/search/search_report.h"
#include "engine/search/threat_search.h"

namespace korvane {

// The iterative deepening runs from kMinSearchDepth to at most kMaxSearchDepth.
inline constexpr int kMinSearchDepth = 2;
inline constexpr int kMaxSearchDepth = 60;
// The one iteration whose nodes with two or more plies left also try the three-threat
// search; the nodes of every other iteration try the four-threat search alone.
inline constexpr int kVctIteration = 4;
// The depth budget of the three-threat search in those nodes.
inline constexpr int kVctProofDepth = 20;

// The engine: the position with the search state, the settings and the transposition
// table.
class AI final : public Position {
public:
    // `tableEntries` transposition slots (a power of two); an engine whose search keeps
    // its own table gives the AI a single slot.
    explicit AI(uint32_t tableEntries = kDefaultHashEntries);
    AI(const AI&) = delete;
    AI& operator=(const AI&) = delete;

    // A new game: an empty board and an empty table.
    void resetGame();

    int evaluate() const { return korvane::evaluate(*this); }

    // Search.
    void generateMoves(MoveList& list) const;
    int alphaBeta(int depth, int alpha, int beta);
    ScoredMove searchRoot();

    // The threat searches on this position under this clock (see ThreatSearch).
    int vcfProbe() { return threats.vcfProbe(); }
    int vctProbe(int depth) { return threats.vctProbe(depth); }
    int vcfAttack() { return threats.vcfAttack(); }
    int vcfDefend() { return threats.vcfDefend(); }
    int vctAttack(int depth) { return threats.vctAttack(depth); }
    int vctDefend(int depth) { return threats.vctDefend(depth); }

    // Transposition table: resizes to `entries` (a power of two), zero-filled. Returns
    // false and keeps the old table when the memory cannot be had.
    bool resizeHashTable(uint32_t entries);
    // Empties the table in constant time by changing the salt (no slot is written).
    void clearHashTable();
    const HashEntry& hashSlot() const { return hashTable[hashKey & hashMask]; }
    // The key stored in and compared with the slots: the position key mixed with the
    // salt of the table's current contents.
    uint64_t tableKey() const { return hashKey ^ tableSalt; }
    // The per-move time budget in milliseconds, from the time settings.
    int64_t budgetMs() const;

    // Search state.
    MoveList rootMoves;
    ScoredMove bestMove{};
    PvList pv;
    SearchClock clock;
    int64_t searchNodes = 0;
    // Its vcfNodes are the threat nodes of the search report.
    ThreatSearch threats{*this, clock, kThreatClockPeriod};
    int32_t useVctInSearch = 0;
    SearchReporter* reporter = nullptr;

    // Settings.
    int32_t turnTimeout = 5000;
    int32_t timeLeft = 1048575;
    // Milliseconds for the whole match; 0, the start-up value, means no limit. Kept for
    // searches that plan over the match: searchRoot does not read it.
    int32_t timeoutMatch = 0;
    int32_t maxDepth = 30;
    int32_t showMessages = 1;

    // Transposition table.
    HashTable hashTable;
    uint32_t hashEntries = 0;
    uint32_t hashMask = 0;
    // Changed to empty the table: entries stored under another salt no longer match.
    uint64_t tableSalt = 0;
    uint64_t saltCounter = 0;

private:
    int threatCheck(int depth);
    int expand(int depth, int alpha, int beta);
    void storeEntry(int depth, Bound bound, int value, ScoredMove move);
    int rootIteration(int depth);
    ScoredMove nextPvMove() const;

    // Calls of alphaBeta since the last clock reading.
    int32_t searchClockCounter = 0;
};

}  // namespace korvane
