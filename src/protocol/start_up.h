#pragma once

#include <string>

#include "engine/search/move_search.h"

namespace korvane {

// What tells one engine program from another: its ABOUT line, its move choice and how
// it reads INFO RULE.
struct EngineFlavour {
    std::string about;
    SearchFactory makeSearch;
    // True: the rule is the managers' bit mask (1 exact five, 4 renju, 0 free-style, each
    // value followed). False: any non-zero value is exact five, kept once set.
    bool ruleBits = false;
};

// Korvane with the alpha-beta search.
EngineFlavour korvaneFlavour();
// Korvane Pro: the same commands, the tournament search.
EngineFlavour korvaneProFlavour();

// The whole program: finds the executable's folder, reads the weight file and says
// whether it did, then answers commands on the standard streams until END or the end of
// input. Returns the exit code.
int runEngine(int argc, char** argv, const EngineFlavour& flavour);

}  // namespace korvane
