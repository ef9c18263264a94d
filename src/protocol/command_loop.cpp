/*
 * Runs one protocol session. Each word read from the input is looked up in a shared table of
 * member handlers and called on this loop. Meanwhile a SearchWorker thread, started in the
 * constructor, searches on the same engine and writes to the same output. Before any command
 * except END and ABOUT, the loop waits for the worker to go idle. When input ends, the flag shared
 * with the worker is cleared and the worker is stopped.
 */
#include "protocol/command_loop.h"

namespace korvane {

CommandLoop::CommandLoop(std::istream& in, std::ostream& out, const EngineFlavour& flavour)
    : args(in),
      output(out),
      engine(flavour.makeSearch),
      aboutLine(flavour.about),
      ruleBits(flavour.ruleBits),
      reporter(output),
      worker(engine, output, running) {
    // The reporter is attached before the worker thread starts, so the thread does not see the
    // engine without it.
    engine.setReporter(&reporter);
    worker.start();
}

CommandLoop::~CommandLoop() {
    // Stops the worker before the members it holds, the engine, output and running, are destroyed
    // after this body.
    worker.stop();
}

// The same words for every loop: built on first use, not for each session.
const std::map<std::string, CommandLoop::Handler>& CommandLoop::commandTable() {
    static const std::map<std::string, Handler> table = {
        {"START", &CommandLoop::start},
        {"RESTART", &CommandLoop::restart},
        {"TAKEBACK", &CommandLoop::takeback},
        {"BEGIN", &CommandLoop::begin},
        {"TURN", &CommandLoop::turn},
        {"BOARD", &CommandLoop::board},
        {"INFO", &CommandLoop::info},
        {"PLAY", &CommandLoop::play},
        {"END", &CommandLoop::end},
        {"ABOUT", &CommandLoop::about},
        {"SET_EVALS", &CommandLoop::setEvals},
        {"GET_EVALS", &CommandLoop::getEvals},
        {"SET_DEPTH", &CommandLoop::setDepth},
        {"IS_WIN", &CommandLoop::isWin},
        {"SHOW_BOARD", &CommandLoop::showBoardCommand},
        {"VCT", &CommandLoop::vct},
        {"EVAL_FIX", &CommandLoop::evalFix},
        {"IS_SHOW_MESSAGE", &CommandLoop::isShowMessage},
    };
    return table;
}

void CommandLoop::run() {
    std::string word;
    // The end of input ends the session like END.
    while (running.load() && args.readWord(word)) {
        const auto entry = commandTable().find(word);
        if (entry == commandTable().end()) {
            // Only the command word is taken, so whatever followed it stays in the input and is
            // read as the next words.
            output.line("ERROR Command \"" + word + "\" not support");
            continue;
        }
        const Handler handler = entry->second;
        // Nothing but END and ABOUT may run while the worker owns the engine.
        if (handler != &CommandLoop::end && handler != &CommandLoop::about) worker.waitIdle();
        args.beginCommand();
        (this->*handler)();
    }
    running.store(0);
    worker.stop();
}

void runCommandLoop(std::istream& in, std::ostream& out) {
    runCommandLoop(in, out, korvaneFlavour());
}

void runCommandLoop(std::istream& in, std::ostream& out, const EngineFlavour& flavour) {
    CommandLoop loop(in, out, flavour);
    loop.run();
}

}  // namespace korvane
