#pragma once

// Korvane Pro's search: its tree search, move order, threat searches, table, time plan
// and evaluation.

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/board/position.h"
#include "engine/eval/built_in_model.h"
#include "engine/search/move_search.h"
#include "engine/search/pro/move_timer.h"
#include "engine/search/pro/pro_table.h"
#include "engine/search/threat_search.h"

namespace korvane {

// What one of Pro's searches may spend and where it reports.
struct ProLimits {
    MoveTimer timer;
    int maxDepth;
    SearchReporter* reporter;  // nullptr: nothing is reported
    // The tree's nodes (threat nodes not counted) the search may spend, 0 for no limit.
    // The first iteration and the root's proofs always finish; a later iteration that
    // passes the budget is abandoned and the last complete one stands, so that a fixed
    // budget gives the same move and value on any machine.
    int64_t maxNodes;
};

// The learned tables a search reads; nullptr: the hand-made move order or evaluation.
struct ProTables {
    const LearnedTables* order = nullptr;
    const LearnedTables* value = nullptr;
};

// Pauses the position's learned sums for the threat search in its scope.
class LearnedPause {
public:
    explicit LearnedPause(Position& p) : position(p), tables(p.pauseLearned()) {}
    ~LearnedPause() { position.resumeLearned(tables); }
    LearnedPause(const LearnedPause&) = delete;
    LearnedPause& operator=(const LearnedPause&) = delete;

private:
    Position& position;
    const LearnedTables* tables;
};

// Korvane Pro's search: principal-variation search with fail-soft bounds and aspiration
// windows over a table kept across the moves of a game, a complete search for wins by
// fours at every node, razoring near the leaves, and move ordering by table move, forced
// answers, killers, history and cell scores. It searches the position it is given under
// limits of its own: the time plan made from the settings, a clock of its own and the
// depth.
//
// Values follow the engine's convention: from the side to move, a win k plies below the
// root is kWin - k, a loss k - kWin.
class ProSearch final : public MoveSearch {
public:
    ProSearch();

    ScoredMove chooseMove(Position& position, const SearchSettings& settings) override;
    // The move for the side to move of `position` under `limits`; the position is given
    // back as it came.
    ScoredMove choose(Position& position, const ProLimits& limits);
    void newGame() override;
    void evaluationChanged() override;
    // An unchanged size keeps the stored entries.
    bool resizeTable(uint32_t entries) override {
        return entries == table.entries() || table.resize(entries);
    }
    uint32_t tableEntries() const override { return table.entries(); }
    // The tables every later search reads, set by the tools that compare tables; without
    // it a search reads the built-in tables of the rule.
    void setTables(const ProTables& tables) { fixedTables = tables; }
    // The root's moves of the latest search, the best first.
    const MoveList& rootCandidates() const { return rootMoves; }

private:
    static constexpr int kMaxPly = 60;

    // Steps of one node.
    int search(int depth, int alpha, int beta, bool pvNode);
    bool probe(const ProEntry* entry, int depth, int alpha, int beta, int& value) const;
    // `record`: a failed probe is noted in the table.
    int ownFoursWin(const ProEntry* entry, bool record);
    int ownThreesWin(const ProEntry* entry);
    int keepProof(int value);
    bool razored(int depth, int alpha, int& value) const;
    int expand(int depth, int alpha, int beta, bool pvNode, ScoredMove tableMove);
    int childValue(ScoredMove move, int index, int depth, int alpha, int beta, bool pvNode,
                   bool reduce);
    // The best value and move of a node so far; the node's lower bound is the greater of
    // its alpha and that value.
    struct NodeBest {
        int value;
        ScoredMove move;
    };
    bool takeValue(NodeBest& node, int v, ScoredMove m, int depth, int beta);
    void store(int depth, int alpha0, int beta, int value, ScoredMove move);
    void noteCut(ScoredMove move, int depth);

    // The root.
    int rootIteration(int depth, int alpha, int beta);
    int aspirate(int depth, int previous);
    int rootWin(ScoredMove& first);
    struct IterationStart {
        int64_t time;
        int64_t nodes;
        int64_t threatNodes;
    };
    void reportIteration(int depth, int value, const IterationStart& start);
    ScoredMove playable(ScoredMove choice) const;
    void startSearch(Position& position, const ProLimits& searchLimits);
    void deepen();
    // Every threat node so far: of the root's threat searches and of the tree's probes.
    int64_t threatNodes() const { return vcfNodes + probes->vcfNodes + probes->vctNodes; }

    // Move choice.
    // Fills `list` unordered; returns 1 when its moves answer a threat.
    int generate(MoveList& list, ScoredMove tableMove) const;
    template <bool kDefence>
    int scoreCandidates(ScoredMove* out, ScoredMove tableMove) const;
    int movesSearched(const MoveList& list) const;
    bool facingOpenThree() const;
    bool promising(const Cell& cell, bool defence, int64_t& score) const;
    int64_t learnedScore(int x, int y, const uint8_t (&recent)[2][2]) const;
    void useTables(Position& position);
    void recentStones(uint8_t (&recent)[2][2]) const;
    bool tableMoveFirst(ScoredMove move) const;
    static void selectNext(MoveList& list, int i);
    bool quiet(ScoredMove move) const;

    // Wins by fours (threes false) or by fours and threes, from the side to move.
    // At the root, by fours: the plies until its five, or 0.
    int rootVcf(ScoredMove& firstMove);
    int quickVcf();
    int threatAttack(bool threes, int movesLeft, ScoredMove* firstMove);
    int threatDefend(bool threes, int attacks);
    bool threatSearchEnds();

    int evaluate() const;
    // Distinct cells where `colour` makes five: 0, 1 or 2 (two or more, or one that the
    // other side may not block: a forbidden point of black), the first in `at`.
    int fivePoints(int colour, ScoredMove& at) const;
    bool timeUp();

    // The search under way: its position and limits, and the clock that stops all of
    // it, the probes included, at the time plan's hard limit.
    Position* pos = nullptr;
    ProLimits limits{};
    SearchClock clock;
    // Calls since the last clock reading, of search and of the root's threat searches.
    int32_t searchClockCalls = 0;
    int32_t threatClockCalls = 0;
    // The tree's probes for wins by fours along the latest fours and by threes.
    std::optional<ThreatSearch> probes;
    // Nodes of search, and of the root's threat searches with the budget they run to.
    int64_t searchNodes = 0;
    // The search stops once searchNodes passes it: the node budget from the second
    // iteration on, else never.
    int64_t nodeCap = INT64_MAX;
    int64_t vcfNodes = 0;
    int64_t vcfLimit = 0;
    PvList pv;

    ProTable table;
    // The learned tables of the rule and its line shapes: the move order's cell scores.
    // No tables (renju): the hand-made cell scores.
    const LearnedTables* learned = nullptr;
    const LearnedTables* learnedValueTables = nullptr;
    // The move order's line scores by a direction's byte of both colours' codes, per side
    // to move, from the order tables `lineScoresOf`.
    const LearnedTables* lineScoresOf = nullptr;
    int32_t lineScores[3][256]{};
    std::optional<ProTables> fixedTables;

    MoveList rootMoves;
    ScoredMove rootBest{};
    int rootBestValue = 0;
    ScoredMove killers[kMaxPly + 2][2]{};
    int32_t history[3][kGrid][kGrid]{};
    // Positions whose attack failed, per search kind: key bits and attacking moves.
    static constexpr int kFailureSlots = 1 << 16;
    uint64_t vcfFailures[kFailureSlots]{};
    uint64_t vctFailures[kFailureSlots]{};
};

inline std::unique_ptr<MoveSearch> proSearch(AI&) {
    return std::make_unique<ProSearch>();
}

}  // namespace korvane
