#pragma once

// Random play on the engine's board: bytes decode to a board size, a rule (and whether
// learned tables are attached, whose sums the board then keeps too) and a sequence of
// make, unmake and replay steps on legal points, and the board's derived state must
// agree with its stones after every step. Shared by the board fuzzer and the unit test
// that replays its corpus and findings.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/board/pattern_table.h"
#include "engine/board/position.h"
#include "engine/support/random_tables.h"
#include "engine/support/renju_reference.h"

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
        const int ruleByte = in.byte();
        int ruleIndex = ruleByte % int(kBoardRules.size());
        result.rule = kBoardRules[ruleIndex];
        useRule(result.rule);
        position.limit = result.size + kBorder;
        position.clearPosition();
        // Every other rule byte: the learned sums too, reading the line shapes of a rule of
        // their own.
        const int learnedBits = ruleByte / int(kBoardRules.size());
        position.attachLearned(learnedBits % 2 != 0 ? tables.get() : nullptr, learnedBits / 2 % 2);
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
    void useRule(int rule) {
        position.renju = (rule & kRuleRenju) != 0;
        if (ruleValue == rule) return;
        ruleValue = rule;
        buildPatternTables(rule);
    }

    // A point the side to move may play: under renju, not a forbidden point of black.
    bool legal(int x, int y) const {
        return position.isFree(x, y) && !position.barred(position.who, x, y);
    }

    // What must hold after every step: the derived state agrees with the stones, and under
    // renju the forbidden-point query agrees with the rule's plain reading on the empty
    // cells around the last stone (where a step changes the answer most).
    bool stepHolds() const { return position.isConsistent() && forbiddenPointsHold(); }

    bool forbiddenPointsHold() const {
        if (!position.renju || position.history.last < 0) return true;
        const int size = position.size();
        test::renju::Grid grid(size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                grid.set(x, y, position.cells[y + kBorder][x + kBorder].state);
        const ScoredMove last = position.history.moves[position.history.last];
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int x = last.x + dx, y = last.y + dy;
                if (!position.isFree(x, y)) continue;
                const bool slow = test::renju::judge(grid, x - kBorder, y - kBorder).forbidden();
                if (position.forbidden(x, y) != slow) return false;
            }
        }
        return true;
    }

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
    const std::unique_ptr<LearnedTables> tables = test::randomTables(35);
};

}  // namespace korvane::fuzz
