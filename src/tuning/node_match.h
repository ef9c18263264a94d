#pragma once

// A match of two table sets of Korvane Pro, in process and at a fixed node budget per
// move: the quick, machine-independent way to sort candidate tables before a timed match
// through the protocol. Each start (an opening of the lists and a few random moves, as
// in self-play, whose first search value is near even) is played twice, each side black
// once, so that the pair's score cancels the opening's bias.

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/search/pro/pro_search.h"
#include "tuning/self_play.h"

namespace korvane {

struct NodeMatchOptions {
    // Size, rule, threads, node budget (or time), seed, openings; `games` is the number
    // of pairs; `out` is not used.
    SelfPlayOptions play;
    // The two sides' tables, for the rule played.
    ProTables first, second;
};

struct PairElo {
    double score = 0.5;  // the first side's mean score
    double elo = 0;
    double low = 0, high = 0;  // the 95 % interval
};
// The Elo difference from the pairs' scores (each the mean of its two games: 0, 1/4, 1/2,
// 3/4 or 1), with the interval of the pentanomial model.
PairElo pairElo(const std::vector<double>& pairScores);

struct NodeMatchResult {
    int wins = 0, losses = 0, draws = 0;  // the first side's
    std::vector<double> pairScores;       // in the order of the starts
};

// Plays options.play.games pairs, or fewer when `stop` is set (a pair under way is
// dropped). A progress line goes to `progress` every ten seconds (nullptr: none).
NodeMatchResult runNodeMatch(const NodeMatchOptions& options, const std::atomic<bool>& stop,
                             std::FILE* progress);

}  // namespace korvane
