// libFuzzer target: protocol sessions with the real search (5 ms per move, at most 16
// move requests), so that the worker thread searches while commands arrive.

#include "fuzz/protocol_target.h"

const korvane::fuzz::SessionKind& korvane::fuzz::targetSession() {
    return searchingSession();
}
