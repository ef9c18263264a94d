// libFuzzer target: the protocol sessions of protocol_fuzzer.cpp with an engine that
// answers every move request at once, so that parsing, the game and diagnostic commands
// and the output paths run thousands of times a second. The searching target is the one
// that exercises the search and the worker thread under load.

#include "fuzz/protocol_target.h"

const korvane::fuzz::SessionKind& korvane::fuzz::targetSession() {
    return instantSession();
}
