#include "game/widgets/text_positions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/testing/game_code_fixture.h"
#include "text/testing/letter_fonts.h"

namespace text_positions_test {

using game_testing::Numbers;

// Every character 10 pixels wide.
class TextPositions : public game_testing::GameCodeTest {
protected:
    double Position(const char* text, double x0, double xt, double mode) {
        return Run(kzl_Script_string_find_position_x, text, x0, xt, mode).Real();
    }

    LetterFont font{10, 10, 96, ' '};
};

// Boundaries of "abcde" lie at x0 + 0, 10, ... 50; a distance tie goes to the left boundary.
TEST_F(TextPositions, ThePositionIsTheBoundaryNearestToTheTargetOrTheOneOnTheSideAsked) {
    const struct {
        const char* text;
        double x0, xt, mode;
        double position;
    } cases[] = {
        {"abcde", 0, 14, 0, 1},
        {"abcde", 0, 15, 0, 1},
        {"abcde", 0, 16, 0, 2},
        {"abcde", 0, 11, 1, 2},
        {"abcde", 0, 19, -1, 1},
        {"abcde", 0, 11, 7, 2},      // any mode above 0 is 1
        {"abcde", 0, 19, -0.5, 1},   // and any below 0 is -1
        {"abcde", 0, 20, 1, 3},      // on a boundary, the one right of it is the next
        {"abcde", 0, 20, 0, 2},
        {"abcde", 0, -3, 0, 0},
        {"abcde", 0, -3, 1, 0},
        {"abcde", 0, 0, 0, 0},
        {"abcde", 0, 44, 0, 4},
        {"abcde", 0, 46, 0, 5},
        {"abcde", 0, 1000, 0, 5},
        {"abcde", 0, 1000, -1, 4},
        {"abcde", 100, 114, 0, 1},   // measured from x0
        {"abcde", -35, 0, 0, 3},     // a text starting left of the target (scrolled)
        {"", 0, 50, 0, 0},
        {"", 0, -50, 1, 0},
        {"a#b", 0, 25, 0, 2},        // "#" breaks the line: "a#" and "a#b" are as wide as "a", a tie
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Position(c.text, c.x0, c.xt, c.mode), c.position)
            << c.text << " x0 " << c.x0 << " xt " << c.xt << " mode " << c.mode;
    }
}

TEST_F(TextPositions, TheCharacterIsTheOneJustBeforeTheNearestBoundary) {
    const struct {
        const char* text;
        double xt;
        const char* character;
    } cases[] = {
        {"abcde", 14, "a"}, {"abcde", 16, "b"}, {"abcde", 3, "a"},
        {"abcde", -8, "a"}, {"abcde", 200, "e"}, {"", 10, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(game_testing::Text(Run(kzl_Script_string_find_character_x, c.text, 0, c.xt)), c.character)
            << c.text << " " << c.xt;
    }
}

// The run's class is that of the character just before the position (the first one at 0 and below, none past the
// end, which counts with letters and digits).
TEST_F(TextPositions, TheWordEndsAreTheRunOfLikeCharactersAroundThePosition) {
    const struct {
        const char* text;
        double pos;
        std::vector<double> ends;
    } cases[] = {
        {"ab cd", 0, {0, 2}},  {"ab cd", 1, {0, 2}},   {"ab cd", 2, {0, 2}},  {"ab cd", 3, {2, 3}},
        {"ab cd", 4, {3, 5}},  {"ab cd", 5, {3, 5}},   {"ab cd", -2, {0, 2}}, {"ab cd", 9, {3, 5}},
        {"", 0, {0, 0}},       {"a  b", 2, {1, 3}},    {"x1,.;y", 4, {2, 5}}, {"go!!", 4, {2, 4}},
        {"ab\tcd", 3, {2, 3}}, {"día uno", 2, {1, 2}}, {"día uno", 3, {2, 3}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Numbers(Run(kzl_Script_string_find_word_endpoints, c.text, c.pos)), c.ends)
            << c.text << " at " << c.pos;
    }
}

}  // namespace text_positions_test
