/*
 * Checks json_minify with a table of inputs and expected outputs run through one loop, and that
 * the whole table raises no runtime error.
 */
#include "game/storage/json_minify.h"

#include <gtest/gtest.h>

#include "game/testing/game_code_fixture.h"

namespace json_minify_test {

using game_testing::Text;

class JsonMinify : public game_testing::GameCodeTest {};

TEST_F(JsonMinify, DropsBlanksBetweenTokensAndRedundantZeros) {
    // In -0.50 the minus is copied as an ordinary character, then 0.50 is read as a number whose
    // last kept digit is the 5, giving -0.5.
    const struct {
        const char* json;
        const char* minified;
    } cases[] = {
        {"", ""},
        {"{ \"a\": 1.500000, \"b\" : 2.000000 }", "{\"a\":1.5,\"b\":2}"},
        {"[ 0.0, 100, -0.50, 10.05 ]", "[0,100,-0.5,10.05]"},
        {"[1e-05, 2.5E+10, 007.0]", "[1e-05,2.5E+10,007]"},
        {"{\t\"a b\" :\r\n \" x  y \" }", "{\"a b\":\" x  y \"}"},
        {"[\"say \\\"0.50 \\\" \", 3.10]", "[\"say \\\"0.50 \\\" \",3.1]"},
        {"{\"open\": \"no end ", "{\"open\":\"no end "},
        {"[true, null]", "[true,null]"},
        {"{\"\xC3\xA9\": 1}", "{\"\xC3\xA9\":1}"},
    };
    for (const auto& c : cases) EXPECT_EQ(Text(Run(kzl_Script_json_minify, c.json)), c.minified) << c.json;
    EXPECT_TRUE(errors.All().empty());
}

}  // namespace json_minify_test
