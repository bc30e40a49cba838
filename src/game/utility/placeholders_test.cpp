/*
 * Checks that the placeholder scripts answer 0, log nothing and raise no error.
 */
#include "game/utility/placeholders.h"

#include <gtest/gtest.h>

#include "game/testing/game_code_fixture.h"

namespace placeholders_test {

using kzl::Value;

class Placeholders : public game_testing::GameCodeTest {};

TEST_F(Placeholders, EachAnswersZeroAndReportsNothing) {
    const Value map = game_testing::List({1, 2});
    EXPECT_EQ(Run(kzl_Script_LoadCfgMap, map).Real(), 0);
    EXPECT_EQ(Run(kzl_Script_SaveCfgMap, map).Real(), 0);
    // These two ignore their arguments, so they run without any.
    EXPECT_EQ(Run(kzl_Script_LoadSpriteFromURL).Real(), 0);
    EXPECT_EQ(Run(kzl_Script_MainCfgReadData).Real(), 0);
    // Both elements are still there after the load and the save.
    EXPECT_EQ(game_testing::Items(map).size(), 2u);
    EXPECT_TRUE(Lines().empty());
    EXPECT_TRUE(errors.All().empty());
}

}  // namespace placeholders_test
