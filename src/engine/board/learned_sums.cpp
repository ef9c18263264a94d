/*
 * Ties a set of learned tables to the position and keeps the per-cell learned records and the two
 * colours' packed lane sums in step with them. attachLearned builds one packed entry per cell
 * class and then replays the stones. recomputeLearned rebuilds the records and sums from the lines
 * alone. learnedConsistent checks the stored records and sums against records recomputed from the
 * lines and features extracted from the board.
 */
#include <algorithm>

#include "engine/board/pattern_table.h"
#include "engine/board/position.h"

namespace korvane {

void Position::attachLearned(const LearnedTables* tables, int rule) {
    using namespace learned_lanes;
    learned.tables = tables;
    // A null pointer detaches: nothing else changes, and the buffers of an earlier attach stay
    // allocated.
    if (!tables) return;
    learned.rule = rule;
    learned.shapes = &lineShapes(rule);
    const CellClassTable& classes = cellClasses();
    learned.classOf = classes.classOf;
    // The buffers are allocated on the first attach only; later attaches refill them.
    if (!learned.entries) {
        learned.entries = std::make_unique<LearnedLanes[]>(kCellClasses);
        learned.undo = std::make_unique<LearnedUndo[]>(HistoryList::capacity);
        learned.lines = std::make_unique<uint16_t[]>(65536);
    }
    for (int c = 0; c < kCellClasses; ++c) {
        const int kind = classes.threat[c];
        // Each entry packs both biased values at fields kValueBits apart, a 1 at kCountShift so
        // that summed entries count cells, and for threat kind k a 1 at bit kKindBits * (k - 1);
        // ThreatNone adds no kind bit.
        learned.entries[c] = LearnedLanes{
            uint64_t(tables->valueSelf[c] + kBias) |
                uint64_t(tables->valueOther[c] + kBias) << kValueBits | uint64_t(1) << kCountShift,
            kind == ThreatNone ? 0 : uint64_t(1) << kKindBits * (kind - 1)};
    }
    replayStones();
}

LearnedCell Position::learnedRecord(int x, int y) const {
    LearnedCell record{};
    for (int d = 0; d < kDirections; ++d)
        record.shapes |= uint64_t(learned.shapes->pair[lineKey(x, y, d)]) << 16 * d;
    classify(learned.classOf, record);
    return record;
}

void Position::recomputeLearned() {
    for (int key = 0; key < 65536; ++key)
        learned.lines[key] = uint16_t(patternPair[key] | learned.shapes->pair[key] << 8);
    learned.sums[0] = learned.sums[1] = LearnedLanes{};
    // The wall cells too: makeMove reads their records (and counts them nowhere).
    std::fill(&learned.cells[0][0], &learned.cells[0][0] + kGrid * kGrid, LearnedCell{});
    for (int y = kBorder; y < limit; ++y) {
        for (int x = kBorder; x < limit; ++x) {
            const LearnedCell& l = learned.cells[y][x] = learnedRecord(x, y);
            // Every cell gets a record, but only empty cells with a stone in neighbour range enter
            // the sums.
            if (cells[y][x].state != EMPTY || cells[y][x].neighbours == 0) continue;
            for (int c = 0; c < 2; ++c) learned.sums[c] += learned.entries[l.classes[c]];
        }
    }
}

// The records from the lines, and the sums against the features and the value
// of the learned model read from the board.
bool Position::learnedConsistent() const {
    const LearnedSums& s = learned;
    if (!s.tables) return true;
    for (int y = kBorder; y < limit; ++y) {
        for (int x = kBorder; x < limit; ++x) {
            const LearnedCell expected = learnedRecord(x, y);
            const LearnedCell& l = s.cells[y][x];
            if (l.shapes != expected.shapes || l.classes[0] != expected.classes[0] ||
                l.classes[1] != expected.classes[1])
                return false;
        }
    }
    const CellClassTable& classes = cellClasses();
    PositionFeatures features;
    for (int self = BLACK; self <= WHITE; ++self) {
        extractFeatures(*this, s.rule, self, features);
        if (learnedThreatMask(self) != features.threatMask ||
            learnedValue(self) != korvane::learnedValue(*s.tables, features))
            return false;
        ThreatCounts counts;
        for (const CellFeature f : features.cellSpan()) ++counts.count[classes.threat[f.self]];
        const LearnedLanes sums = s.sums[self - 1];
        // Besides the cell count, each kind from ThreatThree up must match the count of self
        // classes of that kind.
        if (learned_lanes::cellCount(sums) != features.count) return false;
        for (int k = ThreatThree; k < kThreatKinds; ++k)
            if (learned_lanes::kindCount(sums, k) != counts.count[k]) return false;
    }
    return true;
}

}  // namespace korvane
