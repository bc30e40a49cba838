/*
 * Pins the joined text, the counter left in the caller's i, and the error raised when there is no
 * separator.
 */
#include "game/storage/strjoin.h"

#include <gtest/gtest.h>

#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"

namespace strjoin_test {

using game_testing::Text;
using kzl::Value;

class Strjoin : public game_testing::GameCodeTest {};

TEST_F(Strjoin, TheLastValueFollowsTheSeparatorTwice) {
    // The loop gives "a_" and then "a_b_"; the last value is added outside it as "_c".
    EXPECT_EQ(Text(Run(kzl_Script_strjoin, "_", "a", "b", "c")), "a_b__c");
    EXPECT_EQ(Value(Global(var::i)).Real(), 3);  // the caller's i is left at the argument count - 1
    EXPECT_EQ(Text(Run(kzl_Script_strjoin, "_", 1, 2.5)), "1__2.50");
    // With one value the loop never runs, leaving just the separator and that value.
    EXPECT_EQ(Text(Run(kzl_Script_strjoin, ", ", "only")), ", only");
    EXPECT_EQ(Text(Run(kzl_Script_strjoin, 0, "a", "b")), "a00b");
    EXPECT_TRUE(errors.All().empty());
}

TEST_F(Strjoin, WithoutArgumentsIsARuntimeError) {
    EXPECT_EQ(Text(Run(kzl_Script_strjoin)), "");
    EXPECT_EQ(errors.All(), (std::vector<std::string>{"referencing argument index out of range 0"}));
}

}  // namespace strjoin_test
