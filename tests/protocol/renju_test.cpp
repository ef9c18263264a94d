#include <gtest/gtest.h>

#include <string_view>

#include "protocol/support/session.h"

namespace korvane::protocol_test {
namespace {

using Lines = std::vector<std::string>;

// Black to move: 8,7 makes two open threes (row 7 and column 8), the winning move of
// free-style and a forbidden point of renju. White's stones stand apart in the corners.
constexpr const char* kDoubleThreePoint =
    "BOARD\n6,7,1\n1,1,2\n7,7,1\n13,1,2\n8,5,1\n1,13,2\n8,6,1\n13,13,2\nDONE\n";

TEST(Renju, BlackPlaysElsewhereThanItsForbiddenPoint) {
    if (std::string_view(KORVANE_ENGINE_NAME) != "Korvane Pro")
        GTEST_SKIP() << "the reference engine does not play renju";
    const std::string settings = "INFO TIMEOUT_TURN 300\n";
    EXPECT_EQ(withoutMessages(session(settings + kDoubleThreePoint)), (Lines{"8,7"}));
    const Lines renju = withoutMessages(session(settings + "INFO RULE 4\n" + kDoubleThreePoint));
    ASSERT_EQ(renju.size(), 1u);
    EXPECT_NE(renju[0], "8,7");
    EXPECT_TRUE(parseMove(renju[0]));
}

}  // namespace
}  // namespace korvane::protocol_test
