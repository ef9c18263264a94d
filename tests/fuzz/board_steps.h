#pragma once

// Random play on the engine's board: bytes decode to a board size, a rule and a sequence
// of make, unmake and replay steps on legal points, and the board's derived state must
// agree with its stones after every step. Shared by the board fuzzer and the unit test
// that replays its corpus and findings.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/board/pattern_table.h"
#include "engine/board/position.h"

namespace korvane::fuzz {

// The protocol's rule values a board input chooses from: free-style, exact five, renju.
inline constexpr std::array<int, 3> kBoardRules = {0, 1, 4};

// The steps checked, by board size and by rule (index into kBoardRules).
struct BoardStepCounts {
    int64_t bySize[kMaxSize + 1] = {};
    int64_t byRule[kBoardRules.size()] = {};
    int64_t total = 0;
};

// The outcome of one input: empty `failure` when every step held.
struct BoardRun {
    int size = 0;
    int rule = 0;
    int steps = 0;
    std::string failure;
};

// Reads the input one byte at a time; 0 once it is used up.
class ByteReader {
public:
    ByteReader(const uint8_t* bytes, size_t count) : data(bytes), size(count) {}
    bool atEnd() const { return next >= size; }
    int byte() { return next < size ? data[next++] : 0; }

private:
    const uint8_t* data;
    size_t size;
    size_t next = 0;
};

class BoardStepper {
public:
    // One position for every input, on the tables of the rule in force.
    BoardStepper() { buildPatternTables(ruleValue); }
    // Leaves the process on free-style, the rule an engine starts with.
    ~BoardStepper() { useRule(0); }
    BoardStepper(const BoardStepper&) = delete;
    BoardStepper& operator=(const BoardStepper&) = delete;

    BoardRun run(const uint8_t* data, size_t size, BoardStepCounts& counts) {
        ByteReader in(data, size);
        BoardRun result;
        result.size = kMinSize + in.byte() % (kMaxSize - kMinSize + 1);
        int ruleIndex = in.byte() % int(kBoardRules.size());
        result.rule = kBoardRules[ruleIndex];
        useRule(result.rule);
        position.limit = result.size + kBorder;
        position.clearPosition();
        while (!in.atEnd()) {
            const char* step = playStep(in, ruleIndex);
            ++result.steps;
            ++counts.total;
            ++counts.bySize[result.size];
            ++counts.byRule[ruleIndex];
            if (!stepHolds()) {
                result.failure = "step " + std::to_string(result.steps) + " (" + step + ")";
                break;
            }
        }
        return result;
    }

private:
    // The rule's pattern tables, as a rule change in the engine sets them.
    static void useRule(int rule) {
        if (ruleValue == rule) return;
        ruleValue = rule;
        buildPatternTables(rule);
    }

    // A point the side to move may play. Under renju, black's forbidden points are to be
    // left out here once the board answers that query.
    bool legal(int x, int y) const { return position.isFree(x, y); }

    // What must hold after every step. Under renju, the forbidden-point query is to be
    // compared here with its slow definition.
    bool stepHolds() const { return position.isConsistent(); }

    // One step from one byte (and, for a move, the next): five in eight are moves, two
    // take the last stone back, one replays the stones under a rule of the input's
    // choice, as a rule change does. The step's name.
    const char* playStep(ByteReader& in, int& ruleIndex) {
        const int op = in.byte();
        switch (op & 7) {
            case 5:
            case 6: {
                if (position.history.last < 0) return "unmake on an empty board";
                const ScoredMove last = position.history.moves[position.history.last];
                position.unmakeMove(last.x, last.y);
                return "unmake";
            }
            case 7:
                ruleIndex = (op >> 3) % int(kBoardRules.size());
                useRule(kBoardRules[ruleIndex]);
                position.replayStones();
                return "replay";
            default: return makeStep((op >> 3) << 8 | in.byte()) ? "make" : "make on a full board";
        }
    }

    // Plays the first legal point at or after cell `index` in scan order (wrapping);
    // false when there is none.
    bool makeStep(int index) {
        const int size = position.size();
        const int cells = size * size;
        for (int k = 0; k < cells; ++k) {
            const int cell = (index + k) % cells;
            const int x = kBorder + cell % size, y = kBorder + cell / size;
            if (!legal(x, y)) continue;
            position.makeMove(x, y);
            return true;
        }
        return false;
    }

    Position position;
};

}  // namespace korvane::fuzz
