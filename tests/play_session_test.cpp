// The session's legs as the command line gives them, and the biome each level's row names.
#include "play_session.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace play_session_test {

TEST(PlaySession, LegsReadAnimalFirstLevelAndCount) {
    // A leg with no third number gets a count of 1, so "12:50" becomes {12, 50, 1}.
    const auto legs = Session_ParseLegs("0:1:50,12:50,3:13:2");
    ASSERT_TRUE(legs.has_value());
    EXPECT_EQ(*legs, (std::vector<SessionLeg>{{0, 1, 50}, {12, 50, 1}, {3, 13, 2}}));
}

TEST(PlaySession, LegsOutOfRangeOrMalformedAreRefused) {
    // One bad leg refuses the whole text, as "0:1," shows: its first leg is good, but an empty one
    // follows the comma. The last text holds a number too large for int32_t.
    for (const char* text : {"", "0", "13:1", "0:0", "0:51", "0:1:0", "-1:1", "0:1:2:3", "0:1,", "a:1", "0:1 ",
                             "0::1", "0:99999999999"}) {
        EXPECT_FALSE(Session_ParseLegs(text).has_value()) << text;
    }
}

TEST(PlaySession, EachBiomesFirstLevelIsNamed) {
    const std::vector<std::string> expected = {"forest", "arctic", "farm", "desert", "cave", "swamp", "volcano"};
    // Levels count from 0 here but from 1 in a leg, so 12 is the level a leg writes as 13.
    const std::vector<int> firstLevels = {0, 1, 2, 12, 13, 16, 19};
    for (size_t i = 0; i < firstLevels.size(); ++i) EXPECT_EQ(Session_BiomeName(firstLevels[i]), expected[i]);
    EXPECT_EQ(Session_BiomeName(50), "none");
}

}  // namespace play_session_test
