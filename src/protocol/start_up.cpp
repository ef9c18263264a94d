/*
 * Defines the two engine flavours, which differ in their search and in how INFO RULE is read. Also
 * defines the program's start: find the folder, load the weights, report the result, then serve
 * commands until the session ends.
 */
#include "protocol/start_up.h"

#include <iostream>

#include "engine/book/book_search.h"
#include "engine/eval/weights.h"
#include "protocol/command_loop.h"
#include "protocol/exe_folder.h"

namespace korvane {

EngineFlavour korvaneFlavour() {
    return {
        "name=\"Korvane\",author=\"Tolmaren\",version=\"2.0\",country=\"International\","
        "email=\"korvane@example.org\"",
        alphaBetaSearch};
}

EngineFlavour korvaneProFlavour() {
    return {
        "name=\"Korvane Pro\",author=\"Tolmaren\",version=\"2.0\",country=\"International\","
        "email=\"korvane@example.org\"",
        bookedProSearch, true};
}

int runEngine(int argc, char** argv, const EngineFlavour& flavour) {
    const std::string folder = exeFolder(argc > 0 ? argv[0] : "");
    // Read before the engine exists, so that the score tables it builds use them.
    const bool read = loadWeights(weightFilePath(folder, argc, argv));
    // Flushed at once so the line goes out before any command is read; runEngine returns 0 however
    // the session ends.
    std::cout << (read ? "MESSAGE READ CFG OK." : "MESSAGE READ CFG False.") << '\n' << std::flush;
    runCommandLoop(std::cin, std::cout, flavour);
    return 0;
}

}  // namespace korvane
