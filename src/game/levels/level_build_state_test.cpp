/*
 * Sets the level globals by hand and checks the clamped level together with its one-based text,
 * starting each test with 50 levels.
 */
#include "game/levels/level_build_state.h"

#include <gtest/gtest.h>

#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"

namespace level_build_state_test {

using game_testing::Text;

class LevelQueries : public game_testing::GameCodeTest {
protected:
    void SetUp() override {
        GameCodeTest::SetUp();
        Global(var::MaxLevels) = 50;
    }
};

TEST_F(LevelQueries, TheLevelIsHeldToTheLevelsThereAre) {
    // The cases sit on and beyond both ends: 49 is the last level, so 50 and 70 both answer 49 and
    // show "50", while -3 answers 0.
    const struct {
        double cfgLevel, gameLevel;
        const char* shown;
    } cases[] = {
        {-3, 0, "1"}, {0, 0, "1"}, {1, 1, "2"}, {48, 48, "49"}, {49, 49, "50"}, {50, 49, "50"}, {70, 49, "50"},
    };
    for (const auto& c : cases) {
        Global(var::CfgLevel) = c.cfgLevel;
        EXPECT_EQ(Run(kzl_Script_GetGameLevel).Real(), c.gameLevel) << c.cfgLevel;
        EXPECT_EQ(Text(Run(kzl_Script_LevelToStr)), c.shown) << c.cfgLevel;
    }
    // Fewer levels hold it lower.
    Global(var::MaxLevels) = 10;
    // Within range for 50 levels, but with 10 it clamps to 9.
    Global(var::CfgLevel) = 30;
    EXPECT_EQ(Run(kzl_Script_GetGameLevel).Real(), 9);
    EXPECT_EQ(Text(Run(kzl_Script_LevelToStr)), "10");
    EXPECT_TRUE(errors.All().empty());
}

TEST_F(LevelQueries, TheDifficultyPlaceholdersAnswerZero) {
    // A level other than 0, so that an answer of 0 cannot come from the level itself.
    Global(var::CfgLevel) = 12;
    EXPECT_EQ(Run(kzl_Script_GetLevelDifficultyPerc).Real(), 0);
    EXPECT_EQ(Run(kzl_Script_GetSectionDifficultyPerc).Real(), 0);
}

}  // namespace level_build_state_test
