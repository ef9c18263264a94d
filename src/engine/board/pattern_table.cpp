#include "engine/board/pattern_table.h"

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/board/cell.h"

namespace korvane {

uint8_t patternTable[3][65536];
uint8_t patternPair[65536];
int32_t ruleValue = 99;
bool firstEngine = true;

namespace {

// Bit offset in a key of window position j (j != 4).
constexpr int keyShift(int j) {
    return j < 4 ? 2 * j : 2 * (j - 1);
}

int fiveCode(const LineWindow& w, int colour, bool exact, int current) {
    int run = 0;
    int code = current;
    for (int i = 0; i < 9; ++i) {
        run = w.cell[i] == colour ? run + 1 : 0;
        if (exact ? run == 5 : run >= 5)
            code = Five;
        else if (exact && run > 5)
            code = None;
    }
    return code;
}

// Number of empty window cells that, filled with `colour`, give a key classified `target`.
int countFills(const uint8_t* table, int key, int colour, int target) {
    int n = 0;
    for (int j = 0; j < 9; ++j) {
        if (j == 4) continue;
        int shift = keyShift(j);
        if (((key >> shift) & 3) != EMPTY) continue;
        n += table[key | (colour << shift)] == target;
    }
    return n;
}

// What a rule's tables depend on: free-style (0), renju (black exact five, white
// free-style: 2) or exact five for both (every other value: 1). Rules of one kind share
// their tables.
int tableKind(int rule) {
    return (rule & kRuleRenju) != 0 ? 2 : rule != 0 ? 1 : 0;
}

// The tables of the last rules built. A build takes milliseconds; going back to a rule
// kept here (a test or fuzzing session per game, each starting from free-style, a manager
// that sends any nonzero value for exact five) costs a copy. Keyed by what the tables
// depend on, not by the rule value, so that rules meaning the same build once.
struct KeptTables {
    int kind;
    uint8_t table[3][65536];
    uint8_t pair[65536];
};
constexpr int kKeptRules = 4;
std::array<std::unique_ptr<KeptTables>, kKeptRules> keptTables;
int nextKept = 0;

bool restoreKept(int rule) {
    for (const auto& kept : keptTables) {
        if (!kept || kept->kind != tableKind(rule)) continue;
        std::memcpy(patternTable, kept->table, sizeof(patternTable));
        std::memcpy(patternPair, kept->pair, sizeof(patternPair));
        return true;
    }
    return false;
}

void keep(int rule) {
    auto& kept = keptTables[nextKept];
    nextKept = (nextKept + 1) % kKeptRules;
    if (!kept) kept = std::make_unique<KeptTables>();
    kept->kind = tableKind(rule);
    std::memcpy(kept->table, patternTable, sizeof(patternTable));
    std::memcpy(kept->pair, patternPair, sizeof(patternPair));
}

}  // namespace

void decodeLine(int key, LineWindow& window, int colour) {
    for (int j = 0; j < 9; ++j) window.cell[j] = j == 4 ? colour : (key >> keyShift(j)) & 3;
}

void buildPatternTable(int colour, int rule) {
    uint8_t* table = patternTable[colour];
    const bool exact = rule != 0;
    // Classify on a cleared row, so a rule's table never depends on what was built before.
    std::memset(table, 0, 65536);
    std::vector<uint8_t> done(65536, 0);

    for (int key = 0; key < 65536; ++key) {
        LineWindow w;
        decodeLine(key, w, colour);
        int code = fiveCode(w, colour, exact, -1);
        if (code >= 0) {
            table[key] = uint8_t(code);
            done[key] = 1;
        }
    }
    // Each pass defines a code by what one more stone can reach; the first match wins.
    struct Pass {
        int target;
        int codeIfOne;
        int codeIfMore;
    };
    const Pass passes[] = {
        {Five, Sleep4, Live4},    {Live4, Live3b, Live3l},  {Sleep4, SLeep3, SLeep3},
        {Live3l, live2l, live2l}, {Live3b, Live2b, Live2b}, {SLeep3, Sleep2, Sleep2},
    };
    for (const Pass& pass : passes) {
        for (int key = 0; key < 65536; ++key) {
            if (done[key]) continue;
            int n = countFills(table, key, colour, pass.target);
            if (n == 0) continue;
            table[key] = uint8_t(n == 1 ? pass.codeIfOne : pass.codeIfMore);
            done[key] = 1;
        }
    }
    // Keys never classified keep None from the cleared row.
}

void buildPatternTables(int rule) {
    if (restoreKept(rule)) return;
    buildPatternTable(BLACK, rule);
    buildPatternTable(WHITE, (rule & kRuleRenju) != 0 ? 0 : rule);
    for (int key = 0; key < 65536; ++key) {
        patternPair[key] = uint8_t(patternTable[BLACK][key] | patternTable[WHITE][key] << 4);
    }
    keep(rule);
}

}  // namespace korvane
