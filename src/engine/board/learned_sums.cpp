#include <algorithm>

#include "engine/board/position.h"

namespace korvane {

void Position::attachLearned(const LearnedTables* tables, int rule) {
    learned.tables = tables;
    if (!tables) return;
    learned.rule = rule;
    learned.shapes = &lineShapes(rule);
    const CellClassTable& classes = cellClasses();
    learned.classOf = classes.classOf;
    learned.threatOf = classes.threat;
    if (!learned.entries) learned.entries = std::make_unique<LearnedEntry[]>(kCellClasses);
    for (int c = 0; c < kCellClasses; ++c)
        learned.entries[c] = {tables->valueSelf[c], tables->valueOther[c]};
    recomputeLearned();
}

void Position::recomputeLearned() {
    LearnedSums& s = learned;
    for (int c = BLACK; c <= WHITE; ++c) {
        s.value[c] = 0;
        s.threats[c] = {};
    }
    for (int y = kBorder; y < limit; ++y) {
        for (int x = kBorder; x < limit; ++x) {
            LearnedCell& l = s.cells[y][x];
            for (int d = 0; d < kDirections; ++d) l.shapes[d] = s.shapes->pair[lineKey(x, y, d)];
            s.classify(l);
            if (cells[y][x].state != EMPTY || cells[y][x].neighbours == 0) continue;
            for (int c = 0; c < 2; ++c) {
                s.value[c + 1] += l.value[c];
                ++s.threats[c + 1].count[s.threatOf[l.classes[c]]];
            }
        }
    }
    // Kind 0 is not kept (makeMove does not count it).
    s.threats[BLACK].count[ThreatNone] = s.threats[WHITE].count[ThreatNone] = 0;
}

// The records from the lines, and the sums against the features and the value of the
// learned model read from the board.
bool Position::learnedConsistent() const {
    const LearnedSums& s = learned;
    if (!s.tables) return true;
    for (int y = kBorder; y < limit; ++y) {
        for (int x = kBorder; x < limit; ++x) {
            LearnedCell expected;
            for (int d = 0; d < kDirections; ++d)
                expected.shapes[d] = s.shapes->pair[lineKey(x, y, d)];
            s.classify(expected);
            const LearnedCell& l = s.cells[y][x];
            if (!std::equal(l.shapes, l.shapes + kDirections, expected.shapes) ||
                l.classes[0] != expected.classes[0] || l.classes[1] != expected.classes[1] ||
                l.value[0] != expected.value[0] || l.value[1] != expected.value[1])
                return false;
        }
    }
    PositionFeatures features;
    ThreatCounts counts[3];
    for (int self = BLACK; self <= WHITE; ++self) {
        extractFeatures(*this, s.rule, self, features);
        const int mask = threatMask(s.threats[self], s.threats[3 - self]);
        const int32_t value = s.tables->tempo + s.tables->threat[mask] + s.value[self];
        if (mask != features.threatMask ||
            value != korvane::learnedValue(*s.tables, features.cellSpan(), features.threatMask))
            return false;
        for (const CellFeature f : features.cellSpan()) ++counts[self].count[s.threatOf[f.self]];
    }
    for (int c = BLACK; c <= WHITE; ++c)
        for (int k = ThreatThree; k < kThreatKinds; ++k)
            if (counts[c].count[k] != s.threats[c].count[k]) return false;
    return true;
}

}  // namespace korvane
