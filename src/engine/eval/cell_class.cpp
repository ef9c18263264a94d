/*
 * Builds, once, a table that maps each tuple of four line shapes to the class of those shapes in
 * descending order, together with the class's shapes and its threat kind. threatMask packs two
 * sides' threat counts into one set of bits.
 */
#include "engine/eval/cell_class.h"

#include <algorithm>
#include <memory>

namespace korvane {

namespace {

ThreatKind threatOf(const uint8_t (&shapes)[4]) {
    int fives = 0, openFours = 0, fours = 0, threes = 0;
    for (const uint8_t s : shapes) {
        fives += s == ShapeFive;
        openFours += s == ShapeOpenFour;
        fours += s == ShapeFour;
        threes += s == ShapeThree || s == ShapeThreeBroken;
    }
    if (fives > 0) return ThreatFive;
    // Two fours among the shapes count as an open four.
    if (openFours > 0 || fours >= 2) return ThreatOpenFour;
    if (fours == 1) return threes > 0 ? ThreatFourThree : ThreatFour;
    if (threes >= 2) return ThreatDoubleThree;
    return threes == 1 ? ThreatThree : ThreatNone;
}

std::unique_ptr<CellClassTable> buildTable() {
    auto table = std::make_unique<CellClassTable>();
    // The classes in order: every tuple a >= b >= c >= d.
    int next = 0;
    // Classes are numbered in this loop order, so a class's index grows with its largest shape.
    for (int a = 0; a < kLineShapes; ++a)
        for (int b = 0; b <= a; ++b)
            for (int c = 0; c <= b; ++c)
                for (int d = 0; d <= c; ++d) {
                    uint8_t(&s)[4] = table->shapes[next];
                    s[0] = uint8_t(a), s[1] = uint8_t(b), s[2] = uint8_t(c), s[3] = uint8_t(d);
                    table->threat[next] = uint8_t(threatOf(s));
                    table->classOf[shapeTupleIndex(a, b, c, d)] = uint16_t(next++);
                }
    // Every other order of the same shapes.
    for (int i = 0; i < kShapeTuples; ++i) {
        int s[4] = {i / (kLineShapes * kLineShapes * kLineShapes),
                    i / (kLineShapes * kLineShapes) % kLineShapes, i / kLineShapes % kLineShapes,
                    i % kLineShapes};
        // For example, shapes (1,3,0,2) sort to (3,2,1,0) and take that tuple's class; tuples that
        // are already sorted map to themselves.
        std::sort(s, s + 4, [](int x, int y) { return x > y; });
        table->classOf[i] = table->classOf[shapeTupleIndex(s[0], s[1], s[2], s[3])];
    }
    return table;
}

}  // namespace

const CellClassTable& cellClasses() {
    static const std::unique_ptr<CellClassTable> table = buildTable();
    return *table;
}

int threatMask(const ThreatCounts& self, const ThreatCounts& other) {
    int mask = 0;
    for (int k = ThreatThree; k < kThreatKinds; ++k) {
        // Each of self's kinds sets bit k-1, and each of the other side's kinds sets the same bit
        // shifted up by kThreatKinds-1. Only kinds from ThreatThree upward are counted.
        mask |= (self.count[k] > 0) << (k - 1);
        mask |= (other.count[k] > 0) << (k - 1 + kThreatKinds - 1);
    }
    return mask;
}

}  // namespace korvane
