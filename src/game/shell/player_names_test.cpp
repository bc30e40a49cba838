/*
 * Runs the two name scripts through the game-code fixture, checking the name left in the
 * player-name global and the shortened text handed back for display.
 */
#include "game/shell/player_names.h"

#include <gtest/gtest.h>

#include <string>

#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"

namespace player_names_test {

using game_testing::Text;

class PlayerNames : public game_testing::GameCodeTest {
protected:
    void SetUp() override {
        GameCodeTest::SetUp();
        // MainSetUserName copies this global when it is given the empty text, so it must hold a
        // known name before each test.
        Global(var::CfgGuestName) = "Enter Your Name";
    }
};

TEST_F(PlayerNames, OnlyTheEmptyNameIsReplacedByTheGuestName) {
    const struct {
        const char *name, *stored;
    } cases[] = {{"", "Enter Your Name"},
                 {" ", " "},
                 {"  kit FOX  ", "  kit FOX  "},
                 {"A name far longer than any screen shows", "A name far longer than any screen shows"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Run(kzl_Script_MainSetUserName, c.name).Real(), 0);
        EXPECT_EQ(Text(Global(var::CfgPlayerName)), c.stored) << '"' << c.name << '"';
    }
}

TEST_F(PlayerNames, ANameLongerThanEighteenCharactersIsCutToFifteenAndDots) {
    const struct {
        // The limit of 18 includes the three dots: 18 letters pass whole, while 19 keep their
        // first 15 and gain "...".
        std::string name, shown;
    } cases[] = {{"", ""},
                 {"Short", "Short"},
                 {std::string(18, 'a'), std::string(18, 'a')},
                 {"abcdefghijklmnopqrs", "abcdefghijklmno..."},
                 {std::string(40, 'b'), std::string(15, 'b') + "..."}};
    for (const auto& c : cases) {
        EXPECT_EQ(Text(Run(kzl_Script_GetFormatUserName, c.name.c_str())), c.shown) << c.name;
    }
}

}  // namespace player_names_test
