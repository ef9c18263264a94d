/*
 * Turns a board into the learned model's features, sums the learned tables into a value, and
 * writes and reads the model's text file. extractFeatures scans the empty cells near the stones
 * through cellFeature, tallies each cell's threat kinds for both sides into the joint threat mask,
 * and copies the board's pattern counts. learnedValue then adds the tables' entries for those
 * features. writeModel and parseModel both walk the kTables list, so a table's name, size and
 * storage are given in one place, and parsing reads words through WordReader, which throws
 * ModelFormatError with the line number.
 */
#include "engine/eval/learned_model.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <ostream>
#include <string>
#include <vector>

#include "engine/text_words.h"

namespace korvane {

namespace {

// The features of the empty cell (x, y) for side `self` to move, its line shapes read
// from `shapes` and its codes from the board.
CellFeature cellFeature(const Board& board, const LineShapeTable& shapes, int self, int x, int y) {
    const CellClassTable& classes = cellClasses();
    int mine[kDirections], theirs[kDirections];
    for (int d = 0; d < kDirections; ++d) {
        // One line key serves both colours; the shape table gives each colour's shape for it, with
        // 3 - self as the other colour.
        const int key = board.lineKey(x, y, d);
        mine[d] = shapes.shape(self, key);
        theirs[d] = shapes.shape(3 - self, key);
    }
    // classOf maps the ordered four shapes to their class, so cells that differ only in the order
    // of their directions get the same class.
    CellFeature f{uint8_t(x),
                  uint8_t(y),
                  classes.classOf[shapeTupleIndex(mine[0], mine[1], mine[2], mine[3])],
                  classes.classOf[shapeTupleIndex(theirs[0], theirs[1], theirs[2], theirs[3])],
                  {}};
    const Cell& cell = board.cells[y][x];
    for (int d = 0; d < kDirections; ++d)
        f.pairs[d] = uint8_t(codePair(cell.pattern(self, d), cell.pattern(3 - self, d)));
    return f;
}

}  // namespace

void extractFeatures(const Board& board, int rule, int self, PositionFeatures& out) {
    const LineShapeTable& shapes = lineShapes(rule);
    const CellClassTable& classes = cellClasses();
    ThreatCounts selfThreats, otherThreats;
    out.count = 0;
    for (int y = kBorder; y < board.limit; ++y) {
        // The near mask has two bits per cell, so near &= near - 1 drops the lowest set bit and
        // countr_zero / 2 is its column: a lowest bit at 14 is x = 7.
        for (uint64_t near = board.nearStoneCells(y); near != 0; near &= near - 1) {
            const CellFeature f = cellFeature(board, shapes, self, std::countr_zero(near) / 2, y);
            // Every kind is counted, ThreatNone included; threatMask reads these counts to set the
            // mask's bits.
            ++selfThreats.count[classes.threat[f.self]];
            ++otherThreats.count[classes.threat[f.other]];
            out.cells[out.count++] = f;
        }
    }
    out.threatMask = threatMask(selfThreats, otherThreats);
    // Code 0 is skipped here, as codeValue never reads it.
    for (int code = 1; code < kPatternCodes; ++code) {
        out.codeCounts[0][code] = board.patternCount[self][code];
        out.codeCounts[1][code] = board.patternCount[3 - self][code];
    }
}

int32_t learnedValue(const LearnedTables& t, std::span<const CellFeature> cells, int threatMask,
                     const int32_t (&codeCounts)[2][kPatternCodes]) {
    // The sum stays in fractions of a unit until the end; the division truncates toward zero, so
    // 29 gives 3 and -29 gives -3.
    int32_t value = t.tempo + t.threat[threatMask] + codeValue(t, codeCounts[0], codeCounts[1]);
    for (const CellFeature& c : cells)
        value += int32_t(t.valueSelf[c.self]) + t.valueOther[c.other];
    return value / kValueFraction;
}

namespace {

// writeModel writes this version, and parseModel accepts no other.
constexpr int kFormatVersion = 2;

struct NamedTable {
    const char* name;
    int16_t* (*entries)(LearnedTables&);
    int count;
};
// The order of this list is the order writeModel uses; the reader accepts the tables in any order.
const NamedTable kTables[] = {
    {"value-self", [](LearnedTables& t) { return t.valueSelf; }, kCellClasses},
    {"value-other", [](LearnedTables& t) { return t.valueOther; }, kCellClasses},
    {"value-codes", [](LearnedTables& t) { return &t.valueCodes[0][0]; }, 2 * kPatternCodes},
    {"threat", [](LearnedTables& t) { return t.threat; }, kThreatStates},
    {"policy-self", [](LearnedTables& t) { return t.policySelf; }, kCellClasses},
    {"policy-other", [](LearnedTables& t) { return t.policyOther; }, kCellClasses},
    {"policy-line", [](LearnedTables& t) { return t.policyLine; }, kCodePairs},
    {"policy-recent", [](LearnedTables& t) { return &t.policyRecent[0][0]; }, 2 * kRecentOffsets},
};
constexpr int kTableCount = int(std::size(kTables));

// The words of a text, line by line, with the number of the line each comes from.
class WordReader {
public:
    explicit WordReader(std::string_view text) : rest(text) {}

    // The next word, or an empty view at the end of the text.
    std::string_view next() {
        while (used == words.size() && !rest.empty()) readLine();
        // Lines with no words, blank or comment only, are skipped by the loop above.
        return used == words.size() ? std::string_view() : words[used++];
    }
    [[noreturn]] void fail(const std::string& what) const {
        throw ModelFormatError("model line " + std::to_string(line) + ": " + what);
    }
    // The whole word must parse as a number inside [low, high]; an empty word, trailing characters
    // or a value out of range fails. Giving low equal to high demands one exact value.
    long number(long low, long high) {
        const std::string_view w = next();
        long v = 0;
        const auto [end, error] = std::from_chars(w.data(), w.data() + w.size(), v);
        if (w.empty() || error != std::errc() || end != w.data() + w.size() || v < low || v > high)
            fail("expected a number from " + std::to_string(low) + " to " + std::to_string(high) +
                 ", found '" + std::string(w) + "'");
        return v;
    }
    void expect(std::string_view word) {
        const std::string_view w = next();
        if (w != word) fail("expected '" + std::string(word) + "', found '" + std::string(w) + "'");
    }

private:
    void readLine() {
        const size_t end = rest.find('\n');
        std::string_view text = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        ++line;
        used = 0;
        // Everything from '#' to the end of the line is dropped before the line is split into
        // words.
        splitWords(text.substr(0, text.find('#')), words);
    }

    std::string_view rest;
    std::vector<std::string_view> words;
    size_t used = 0;
    int line = 0;
};

void readTables(WordReader& in, LearnedTables& t) {
    // Exactly kTableCount tables are read and none may repeat, so every table in kTables appears
    // once.
    bool seen[kTableCount] = {};
    for (int n = 0; n < kTableCount; ++n) {
        in.expect("table");
        const std::string_view name = in.next();
        int which = 0;
        while (which < kTableCount && name != kTables[which].name) ++which;
        if (which == kTableCount) in.fail("unknown table '" + std::string(name) + "'");
        if (seen[which]) in.fail("table '" + std::string(name) + "' given twice");
        seen[which] = true;
        const NamedTable& table = kTables[which];
        // The count given after the name must equal the table's size.
        in.number(table.count, table.count);
        int16_t* entries = table.entries(t);
        // The range check keeps each value within int16 before the cast.
        for (int i = 0; i < table.count; ++i) entries[i] = int16_t(in.number(INT16_MIN, INT16_MAX));
    }
}

}  // namespace

void writeModel(std::ostream& out, const LearnedModel& model) {
    constexpr int kPerLine = 16;
    out << "korvane-model " << kFormatVersion << "\n";
    for (int rule = 0; rule < 2; ++rule) {
        // The tables are copied because the entry accessors take a non-const LearnedTables.
        LearnedTables t = model.rules[rule];
        out << "rule " << rule << " scale " << t.scale << " tempo " << t.tempo << "\n";
        for (const NamedTable& table : kTables) {
            out << "table " << table.name << " " << table.count;
            const int16_t* entries = table.entries(t);
            for (int i = 0; i < table.count; ++i)
                out << (i % kPerLine == 0 ? "\n" : " ") << entries[i];
            out << "\n";
        }
    }
}

LearnedModel parseModel(std::string_view text) {
    WordReader in(text);
    in.expect("korvane-model");
    in.number(kFormatVersion, kFormatVersion);
    LearnedModel model;
    bool seen[2] = {};
    // The two rules may come in either order, and the seen check rejects a repeat.
    for (int n = 0; n < 2; ++n) {
        in.expect("rule");
        const int rule = int(in.number(0, 1));
        if (seen[rule]) in.fail("rule " + std::to_string(rule) + " given twice");
        seen[rule] = true;
        LearnedTables& t = model.rules[rule];
        in.expect("scale");
        t.scale = int32_t(in.number(0, 1000000));
        in.expect("tempo");
        t.tempo = int16_t(in.number(INT16_MIN, INT16_MAX));
        readTables(in, t);
    }
    // Any word after the second rule's tables fails.
    if (!in.next().empty()) in.fail("text after the last table");
    return model;
}

}  // namespace korvane
