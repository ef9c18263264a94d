#include "engine/board/line_shape.h"

#include <array>
#include <memory>
#include <vector>

#include "engine/board/pattern_table.h"

namespace korvane {

namespace {

constexpr uint8_t kUnset = 0xF;

// Bit offset in a key of window position j (j != 4).
constexpr int keyShift(int j) {
    return j < 4 ? 2 * j : 2 * (j - 1);
}

constexpr uint32_t bit(int shape) {
    return 1u << shape;
}

// The run of `colour` through the centre of the window, the centre included.
int centreRun(const LineWindow& w, int colour) {
    int run = 1;
    for (int j = 3; j >= 0 && w.cell[j] == colour; --j) ++run;
    for (int j = 5; j < 9 && w.cell[j] == colour; ++j) ++run;
    return run;
}

// One step of the definition: a key takes a shape when some fill reaches a shape of
// `when`; `wide` instead of `narrow` when at least `wideFrom` fills do.
struct Pass {
    uint32_t when;
    int wideFrom;
    uint8_t narrow;
    uint8_t wide;
};

// Every shape a pass reads was set by an earlier pass, so one sweep per pass suffices.
constexpr int kNever = 99;
constexpr uint32_t kTwos =
    bit(ShapeSleepTwo) | bit(ShapeTwoBroken) | bit(ShapeTwo) | bit(ShapeTwoWide);
constexpr Pass kPasses[] = {
    {bit(ShapeFive), 2, ShapeFour, ShapeOpenFour},
    {bit(ShapeOpenFour), 2, ShapeThreeBroken, ShapeThree},
    {bit(ShapeFour), kNever, ShapeSleepThree, ShapeSleepThree},
    {bit(ShapeThree), 2, ShapeTwo, ShapeTwoWide},
    {bit(ShapeThreeBroken), kNever, ShapeTwoBroken, ShapeTwoBroken},
    {bit(ShapeSleepThree), kNever, ShapeSleepTwo, ShapeSleepTwo},
    {kTwos, 5, ShapeOneNarrow, ShapeOne},
};

void applyPass(std::vector<uint8_t>& shapes, int colour, const Pass& pass) {
    for (int key = 0; key < 65536; ++key) {
        if (shapes[key] != kUnset) continue;
        int reached = 0;
        for (int j = 0; j < 9; ++j) {
            if (j == 4 || (key >> keyShift(j) & 3) != EMPTY) continue;
            reached += (bit(shapes[key | colour << keyShift(j)]) & pass.when) != 0;
        }
        if (reached > 0) shapes[key] = reached >= pass.wideFrom ? pass.wide : pass.narrow;
    }
}

std::vector<uint8_t> buildColour(int colour, bool exact) {
    std::vector<uint8_t> shapes(65536, kUnset);
    for (int key = 0; key < 65536; ++key) {
        LineWindow w;
        decodeLine(key, w, colour);
        const int run = centreRun(w, colour);
        if (exact ? run == 5 : run >= 5)
            shapes[key] = ShapeFive;
        else if (run > 5)
            shapes[key] = ShapeDead;  // an overline under exact five
    }
    for (const Pass& pass : kPasses) applyPass(shapes, colour, pass);
    for (uint8_t& s : shapes) s = s == kUnset ? uint8_t(ShapeDead) : s;
    return shapes;
}

std::unique_ptr<std::array<LineShapeTable, 2>> buildTables() {
    auto tables = std::make_unique<std::array<LineShapeTable, 2>>();
    for (int rule = 0; rule < 2; ++rule) {
        const std::vector<uint8_t> black = buildColour(BLACK, rule != 0);
        const std::vector<uint8_t> white = buildColour(WHITE, rule != 0);
        for (int key = 0; key < 65536; ++key)
            (*tables)[rule].pair[key] = uint8_t(black[key] | white[key] << 4);
    }
    return tables;
}

}  // namespace

const LineShapeTable& lineShapes(int rule) {
    static const std::unique_ptr<std::array<LineShapeTable, 2>> tables = buildTables();
    return (*tables)[rule != 0 ? 1 : 0];
}

}  // namespace korvane
