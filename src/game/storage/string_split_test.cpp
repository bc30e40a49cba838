/*
 * Runs the splitting script on a table of texts and compares the returned array, read straight
 * from its first row, with the expected parts. The cases cover leading, trailing and repeated
 * delimiters, an empty text and characters of several bytes.
 */
#include "game/storage/string_split.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/testing/game_code_fixture.h"

namespace string_split_test {

using kzl::Value;

class StringSplit : public game_testing::GameCodeTest {
protected:
    std::vector<std::string> Parts(const Value& array) {
        std::vector<std::string> parts;
        const TaggedValue* v = array.Raw();
        EXPECT_EQ(v->kind, VALUE_ARRAY);
        // The kind check above lets the test go on, so this return keeps a value that is no array,
        // or one without rows, from being read as cells.
        if (v->kind != VALUE_ARRAY || v->arr == nullptr || v->arr->rowCount == 0) return parts;
        for (int32_t j = 0; j < v->arr->rows[0].length; ++j) {
            parts.push_back(game_testing::Text(Value(&v->arr->rows[0].cells[j])));
        }
        return parts;
    }
};

TEST_F(StringSplit, RunsOfTheDelimiterCountAsOne) {
    const struct {
        const char* text;
        const char* delimiter;  // null: the default, one space
        std::vector<std::string> parts;
    } cases[] = {
        {"a__b", "_", {"a", "b"}},
        {"_a", "_", {"_a"}},
        {"a_", "_", {"a"}},
        {"__a__b__", "_", {"a", "b"}},
        {"", "_", {""}},
        {"abc", "_", {"abc"}},
        {"a b  c", nullptr, {"a", "b", "c"}},
        {"a__b", "__", {"a__b"}},  // a longer delimiter never matches a character
        {"\xC3\xA9_\xE2\x82\xAC", "_", {"\xC3\xA9", "\xE2\x82\xAC"}},
    };
    for (const auto& c : cases) {
        // The default applies only when the argument is absent, so a null delimiter makes a call
        // with the text alone.
        const Value parts = c.delimiter != nullptr ? Run(kzl_Script_string_split, c.text, c.delimiter)
                                                   : Run(kzl_Script_string_split, c.text);
        EXPECT_EQ(Parts(parts), c.parts) << c.text;
    }
    EXPECT_TRUE(errors.All().empty());
}

}  // namespace string_split_test
