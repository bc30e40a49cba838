/*
 * Runs the text scripts through the game code fixture and compares their results with literal
 * texts, numbers and lists. Most checks pass plain values and read the returned value back as
 * text, while the tag check needs an instance in a small world to run as. The fixture's error log
 * is the second result: it must stay empty where a script accepts odd input, and must hold an
 * entry where a built-in or an argument read refuses it. Expected values count characters, which
 * the accented cases make visible.
 */
#include "game/utility/text_helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/testing/instance_world.h"
#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"

namespace text_helpers_test {

using game_testing::Array;
using game_testing::Items;
using game_testing::List;
using game_testing::Numbers;
using game_testing::Text;
using kzl::Value;

// Adds nothing to the shared fixture and only gives these tests their own suite name.
class TextHelpers : public game_testing::GameCodeTest {};

// Turns list items into plain strings, so that a whole list is compared in one check and a failure
// prints readable contents.
std::vector<std::string> Texts(const std::vector<Value>& values) {
    std::vector<std::string> texts;
    for (const Value& v : values) texts.push_back(Text(v));
    return texts;
}

// Sends values through kzl_Script_ArrayToStr and back through kzl_Script_StrToArray. The exact
// text is pinned because stored text must stay readable by the other script.
TEST_F(TextHelpers, ArraysTravelAsListText) {
    const Value pair = Array({1, 2});
    const Value text = Run(kzl_Script_ArrayToStr, pair);
    EXPECT_EQ(Text(text), "2E0100000100000002000000010000000200000000000000000000000000F03F000000000000000000000040");
    const Value back = Run(kzl_Script_StrToArray, text);
    EXPECT_EQ(Numbers(back), (std::vector<double>{1, 2}));
    // The array pointers must differ: reading the text builds a new array with equal contents and
    // does not hand back the first one.
    EXPECT_NE(back.Raw()->arr, pair.Raw()->arr);
    // A string item: its kind, a byte length and the bytes; an int64 item: its kind and eight bytes.
    EXPECT_EQ(Text(Run(kzl_Script_ArrayToStr, "ab")), "2E0100000100000001000000020000006162");
    EXPECT_EQ(Text(Run(kzl_Script_ArrayToStr, Value::Int64(5))), "2E010000010000000A0000000500000000000000");
    // Text that is not list text gives undefined, and the list is gone.
    EXPECT_EQ(Run(kzl_Script_StrToArray, "").Raw()->kind, VALUE_UNDEFINED);
    // tempList keeps the handle after the call, so asking ds_exists about it, with 2 for the list
    // kind, proves that the script destroyed its list.
    EXPECT_EQ(core_testing::Call("ds_exists", {core_testing::Arg(*Value(Global(var::tempList)).Raw()), 2}).v.real, 0);
}

// One-argument scripts share the table; calls with two arguments or none follow it. The rows sit
// at the edges, such as 99.4 and 99.5, which round to different widths.
TEST_F(TextHelpers, Conversions) {
    const struct {
        CompiledScript script;
        Value argument;
        const char* text;
    } cases[] = {
        {kzl_Script_BoolToStr, 1, " True"},
        {kzl_Script_BoolToStr, 1.000001, " True"},
        {kzl_Script_BoolToStr, 0, "False"},
        {kzl_Script_BoolToStr, 2, "False"},
        {kzl_Script_GetFormattedPercent, 7, "    7%"},
        {kzl_Script_GetFormattedPercent, 9.5, "  10%"},
        {kzl_Script_GetFormattedPercent, 99.4, "  99%"},
        {kzl_Script_GetFormattedPercent, 99.5, "100%"},
        {kzl_Script_GetFormattedPercent, -5, "    -5%"},
        {kzl_Script_NumToStr, 3.7, "3"},
        {kzl_Script_NumToStr, -0.5, "-1"},
        {kzl_Script_GetTrimText, "\t  Bob\n", "Bob"},
        {kzl_Script_GetTrimText, "  ", ""},
        {kzl_Script_GetTrimText, "", ""},
        {kzl_Script_StringReverse, "abc", "cba"},
        {kzl_Script_StringReverse, "a\u00e9b", "b\u00e9a"},
        {kzl_Script_StringReverse, "", ""},
        {kzl_Script_string_trim_trail, "ab  ", "ab"},
        {kzl_Script_string_trim_trail, "   ", ""},
        {kzl_Script_string_trim_trail, "", ""},
    };
    // The argument is added to the message because many rows share this one check.
    for (const auto& c : cases) EXPECT_EQ(Text(Run(c.script, c.argument)), c.text) << Text(c.argument);
    EXPECT_EQ(Text(Run(kzl_Script_VectToStr, 3, 4)), " @XY[3,4]");
    // A number with a fraction is written with two decimals, while a whole number gets none.
    EXPECT_EQ(Text(Run(kzl_Script_VectToStr, 10.5, 3)), " @XY[10.50,3]");
    EXPECT_EQ(Text(Run(kzl_Script_VectToStr, 0, -32)), " @XY[0,-32]");
    EXPECT_EQ(Text(Run(kzl_Script_string_trim_trail, "x00", "0")), "x");
    EXPECT_EQ(Text(Run(kzl_Script_string_trim_trail, "ab  ", "  ")), "ab  ");
    // With no arguments the character falls back to a blank, but the text has no fallback, so
    // reading argument 0 is reported.
    Run(kzl_Script_string_trim_trail);
    // An assertion that ends the test here, since front() on an empty log would be undefined
    // behaviour.
    ASSERT_FALSE(errors.All().empty());
    EXPECT_EQ(errors.All().front(), "referencing argument index out of range 0");
}

// Covers the digit collectors, the plain number reading and the search, whose answer is the number
// 1 or 0.
TEST_F(TextHelpers, NumbersOutOfTexts) {
    EXPECT_EQ(Run(kzl_Script_GetIndexFromString, "DORUZU_SEL3").Real(), 3);
    EXPECT_EQ(Run(kzl_Script_GetStringFromIndex, "a1b2").Real(), 12);
    EXPECT_EQ(Run(kzl_Script_GetIndexFromString, "007").Real(), 7);
    EXPECT_EQ(Run(kzl_Script_StrToNum, " 2.5").Real(), 2.5);
    EXPECT_EQ(Run(kzl_Script_StrContains, "abc", "bc").Real(), 1);
    EXPECT_EQ(Run(kzl_Script_StrContains, "abc", "").Real(), 0);
    // Checked before the next call, because "none" has no digits and is expected to add an error
    // to the same log.
    EXPECT_TRUE(errors.All().empty());
    Run(kzl_Script_GetIndexFromString, "none");
    EXPECT_FALSE(errors.All().empty());
}

// The first check relies on OsType starting at 0, the row for Windows. The value 2 has no row and
// reaches the fallback name.
TEST_F(TextHelpers, OsToStrNamesTheTablesRow) {
    EXPECT_EQ(Text(Run(kzl_Script_OsToStr)), "Windows");
    game_testing::OsType = 6;
    EXPECT_EQ(Text(Run(kzl_Script_OsToStr)), "Linux");
    game_testing::OsType = 2;
    EXPECT_EQ(Text(Run(kzl_Script_OsToStr)), "Unknown OS");
}

// Runs both splitters on the same texts to show where they differ: after a final separator the
// list gets an empty piece and the array does not.
TEST_F(TextHelpers, SplittingAtSeparators) {
    const struct {
        const char* text;
        const char* separator;
        std::vector<std::string> array;  // empty: undefined
        std::vector<std::string> list;
    } cases[] = {
        {"a#b", "#", {"a", "b"}, {"a", "b"}},
        {"#a", "#", {"", "a"}, {"", "a"}},
        {"a##b", "#", {"a", "", "b"}, {"a", "", "b"}},
        {"a#", "#", {"a"}, {"a", ""}},
        {"#", "#", {""}, {"", ""}},
        {"", "#", {}, {""}},
        // Only a one-character separator splits an array; a list splits at any separator but the empty one.
        {"a,,b", ",,", {"a,,b"}, {"a", "b"}},
        {"ab", "", {"ab"}, {"ab"}},
    };
    // One list serves all the cases. It starts with an old item, so a splitter that did not clear
    // it would fail at the first row.
    const Value list = List({"old"});
    for (const auto& c : cases) {
        const Value pieces = Run(kzl_Script_StringSplitToArray, c.text, c.separator);
        std::vector<std::string> array;
        // The kind is tested before the array pointer is read, because the empty text gives
        // undefined. The loop then adds nothing and the result matches the row's empty array.
        for (int32_t i = 0; pieces.Raw()->kind == VALUE_ARRAY && i < pieces.Raw()->arr->rows[0].length; ++i) {
            array.push_back(Text(kzl::Element(pieces, i)));
        }
        EXPECT_EQ(array, c.array) << c.text;
        EXPECT_EQ(Run(kzl_Script_StringSplitToList, c.text, c.separator, list).Real(), list.Real());
        EXPECT_EQ(Texts(Items(list)), c.list) << c.text;
    }
    // The loop above cannot tell undefined from an array without elements, so the kind is checked
    // by itself here.
    EXPECT_EQ(Run(kzl_Script_StringSplitToArray, "", "#").Raw()->kind, VALUE_UNDEFINED);
}

// Covers a text that just fits, one that is a character too long, and a limit smaller than the
// suffix.
TEST_F(TextHelpers, StrLimitShortensToTheLimitWithTheSuffix) {
    const std::string eighteen = "abcdefghijklmnopqr";
    EXPECT_EQ(Text(Run(kzl_Script_StrLimit, eighteen.c_str(), 18, "...")), eighteen);
    // Nineteen characters exceed 18, so four are removed: 15 and the three of the suffix make 18.
    EXPECT_EQ(Text(Run(kzl_Script_StrLimit, (eighteen + "s").c_str(), 18, "...")), "abcdefghijklmno...");
    // Characters, not bytes.
    EXPECT_EQ(Text(Run(kzl_Script_StrLimit, "\u00e9\u00e9\u00e9\u00e9\u00e9", 4, ".")), "\u00e9\u00e9\u00e9.");
    // The limit 1 is raised to 3, the suffix's length, so all six characters go and only the
    // suffix is left.
    EXPECT_EQ(Text(Run(kzl_Script_StrLimit, "abcdef", 1, "...")), "...");
}

TEST_F(TextHelpers, ListsAndTags) {
    EXPECT_EQ(Text(Run(kzl_Script_ListToStr, List({1, 2.5, "x"}))), "List: 1,2.50,x");
    EXPECT_EQ(Text(Run(kzl_Script_ListToStr, List({}))), "List: ");
    // No list has the handle 999; the existence test comes before any read, which keeps the log
    // empty for the check below.
    EXPECT_EQ(Text(Run(kzl_Script_ListToStr, 999)), "List: ");
    EXPECT_TRUE(errors.All().empty());
    // The world gives its instances kSlotCount variable slots, so that _Tag has a place to be
    // written before the script reads it.
    InstanceWorld world(var::kSlotCount);
    CInstance* fox = world.Create(world.AddObject());
    kzl::Slot(fox, var::_Tag) = "Fox";
    EXPECT_EQ(Text(RunAs(fox, kzl_Script_IdToStr, 5)), " Fox id:5 ");
}

}  // namespace text_helpers_test
