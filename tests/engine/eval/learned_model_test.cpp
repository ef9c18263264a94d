/*
 * Checks the learned evaluator in two parts. extractFeatures turns a position into the near free
 * cells, each with a class for both sides, plus a threat mask. A LearnedModel's tables must
 * survive writeModel and parseModel unchanged, and learnedValue, policyScore and recentScore are
 * checked against sums written out by hand. Malformed model text must be refused with the line
 * that failed. featureList sorts the features so that extraction order does not matter, and
 * classOf looks a cell up by board coordinates.
 */
#include "engine/eval/learned_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <sstream>
#include <tuple>
#include <vector>

#include "engine/search/reference/ai.h"

namespace korvane {
namespace {

// With swapXY the coordinates of the mirrored position are swapped back, so both lists describe
// the same cells.
std::vector<std::tuple<int, int, int, int>> featureList(const PositionFeatures& f, bool swapXY) {
    std::vector<std::tuple<int, int, int, int>> out;
    for (const CellFeature c : f.cellSpan())
        out.emplace_back(swapXY ? c.y : c.x, swapXY ? c.x : c.y, c.self, c.other);
    std::sort(out.begin(), out.end());
    return out;
}

// Feature coordinates include kBorder; returns -1 when the cell is not among the features.
int classOf(const PositionFeatures& f, int wireX, int wireY, bool self) {
    for (const CellFeature c : f.cellSpan())
        if (c.x == wireX + kBorder && c.y == wireY + kBorder) return self ? c.self : c.other;
    return -1;
}

// The features of a position: the near cells with both sides' classes, and the threat
// state, the same for the mirror image across the diagonal (the directions swap, the
// classes do not). Black has an open four on row 3, white an open three on row 1 and is
// to move.
TEST(LearnedFeatures, ReadTheNearCellsAndTheThreatsOfBothSides) {
    // Black's four is on row 3 at x = 1..4, and White's three is on row 1. Black plays five stones
    // and White four, so White moves next.
    const int black[5][2] = {{1, 3}, {2, 3}, {3, 3}, {4, 3}, {10, 10}};
    const int white[4][2] = {{2, 1}, {3, 1}, {4, 1}, {7, 4}};
    auto ai = std::make_unique<AI>();
    auto features = std::make_unique<PositionFeatures>();
    std::vector<std::tuple<int, int, int, int>> lists[2];
    for (int mirror = 0; mirror < 2; ++mirror) {
        auto play = [&](const int* p) {
            // mirror = 1 plays every stone with x and y swapped.
            ai->makeMove(kBorder + p[mirror], kBorder + p[1 - mirror]);
        };
        ai->resetGame();
        for (int k = 0; k < 4; ++k) play(black[k]), play(white[k]);
        play(black[4]);
        extractFeatures(*ai, 0, WHITE, *features);
        lists[mirror] = featureList(*features, mirror == 1);

        int near = 0;
        for (int y = kBorder; y < ai->limit; ++y)
            for (int x = kBorder; x < ai->limit; ++x)
                near += ai->isFree(x, y) && ai->cells[y][x].neighbours > 0;
        // Every free cell with at least one neighbour must appear as a feature.
        EXPECT_EQ(features->count, near);
        const int mask = features->threatMask;
        // Bits 0..5 hold the side being scored (White here), and the same threats shifted by 6
        // hold the other side; Black's four gives the other side a five point.
        EXPECT_TRUE(mask & 1 << (ThreatOpenFour - 1)) << std::hex << mask;
        EXPECT_FALSE(mask & 1 << (ThreatFive - 1)) << std::hex << mask;
        EXPECT_TRUE(mask & 1 << (ThreatFive - 1 + 6)) << std::hex << mask;
        const CellClassTable& t = cellClasses();
        // Black's five point at (0, 3), or (3, 0) in the mirror, read from the other side's class.
        const int fivePoint = classOf(*features, mirror ? 3 : 0, mirror ? 0 : 3, false);
        const int openFourPoint = classOf(*features, 1, 1, true);
        ASSERT_GE(fivePoint, 0);
        ASSERT_GE(openFourPoint, 0);
        EXPECT_EQ(t.shapes[fivePoint][0], ShapeFive);
        EXPECT_EQ(t.shapes[openFourPoint][0], ShapeOpenFour);
    }
    EXPECT_EQ(lists[0], lists[1]);
}

TEST(LearnedModel, TablesSurviveTheirTextAndEvaluateAlike) {
    auto model = std::make_unique<LearnedModel>();
    uint32_t x = 12345;
    for (LearnedTables& t : model->rules) {
        // A fixed linear congruential step; the top 16 bits become int16 values, so entries
        // include negatives.
        auto next = [&x] { return int16_t((x = x * 1103515245u + 12345u) >> 16); };
        t.scale = 417;
        t.tempo = next();
        for (int i = 0; i < kCellClasses; ++i) {
            t.valueSelf[i] = next(), t.valueOther[i] = next();
            t.policySelf[i] = next(), t.policyOther[i] = next();
        }
        for (int i = 0; i < kThreatStates; ++i) t.threat[i] = next();
        for (auto& side : t.valueCodes)
            for (int16_t& entry : side) entry = next();
        for (int16_t& entry : t.policyLine) entry = next();
        for (auto& offsets : t.policyRecent)
            for (int16_t& entry : offsets) entry = next();
    }
    // The extreme int16 value must also survive the text round trip.
    model->rules[1].valueSelf[7] = INT16_MIN;
    std::ostringstream text;
    writeModel(text, *model);
    const auto read = std::make_unique<LearnedModel>(parseModel(text.str()));
    EXPECT_EQ(std::memcmp(read.get(), model.get(), sizeof(LearnedModel)), 0);

    // The fields are x, y, own class, other class and four line indices.
    const CellFeature cells[] = {{5, 5, 7, 0, {0, 0, 0, 0}}, {6, 5, 7, 1819, {99, 0, 0, 14}}};
    const LearnedTables& t = model->rules[1];
    int32_t counts[2][kPatternCodes] = {};
    counts[0][0] = 50, counts[0][Live3l] = 2, counts[1][Sleep4] = 1;
    // counts[0][0] = 50 adds nothing: code 0 has no term, and the other counts are multiplied by
    // their valueCodes entry.
    EXPECT_EQ(learnedValue(t, cells, 4095, counts),
              (t.tempo + t.threat[4095] + 2 * t.valueSelf[7] + t.valueOther[0] +
               t.valueOther[1819] + 2 * t.valueCodes[0][Live3l] + t.valueCodes[1][Sleep4]) /
                  kValueFraction);
    EXPECT_EQ(policyScore(t, cells[1]), t.policySelf[7] + t.policyOther[1819] +
                                            2 * t.policyLine[0] + t.policyLine[99] +
                                            t.policyLine[14]);
    // The latest stone two steps left of (6, 5), the one before out of reach.
    const uint8_t recent[2][2] = {{4, 5}, {6, 10}};
    // (4, 5) is two cells left of (6, 5); (6, 10) is five rows away and adds nothing.
    EXPECT_EQ(recentScore(t, 6, 5, recent), t.policyRecent[0][recentOffset(2, 0)]);
}

TEST(LearnedModel, MalformedTextIsRefusedWithItsLine) {
    auto model = std::make_unique<LearnedModel>();
    model->rules[0].scale = model->rules[1].scale = 100;
    std::ostringstream out;
    writeModel(out, *model);
    const std::string good = out.str();
    // Returns the message up to its first ':', i.e. "model line N", or "accepted".
    auto lineOfError = [](const std::string& text) {
        try {
            parseModel(text);
        } catch (const ModelFormatError& e) {
            return std::string(e.what()).substr(0, std::string(e.what()).find(':'));
        }
        return std::string("accepted");
    };
    EXPECT_EQ(lineOfError(good), "accepted");
    EXPECT_EQ(lineOfError("korvane-model 2\n"), "model line 1");
    std::string bad = good;
    bad.replace(bad.find("\n0 0"), 4, "\n0 x");  // the first line of value-self
    EXPECT_EQ(lineOfError(bad), "model line 4");
    bad = good;
    bad.replace(bad.find("\n0 0"), 4, "\n0 32768");
    EXPECT_EQ(lineOfError(bad), "model line 4");
    // Dropping the last three characters cuts the final line, so the error names the last line.
    EXPECT_EQ(
        lineOfError(good.substr(0, good.size() - 3)),
        "model line " + std::to_string(std::count(good.begin(), good.end(), '\n')));  // cut short
    // A second threat table and a repeated value-self header must both be refused.
    EXPECT_NE(lineOfError(good + "table threat 4096\n"), "accepted");
    bad = good;
    bad.replace(bad.find("table value-other"), 17, "table value-self");
    EXPECT_NE(lineOfError(bad), "accepted");
}

}  // namespace
}  // namespace korvane
