// The text dumps line for line on the console and in a file of the save area, and the two text helpers.
#include "game/hud/debug_prints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "game/testing/game_code_fixture.h"
#include "game/testing/search_maps.h"

namespace debug_prints_test {

using core_testing::Arg;
using core_testing::Call;
using game_testing::Grid;
using game_testing::List;
using game_testing::Text;
using kzl::Value;

using LineList = std::vector<std::string>;

// Fixture for checking dumps at both destinations: TakeLines hands over and clears the console
// lines, and SaveFile reads a dump back from the sandbox's save folder with its line ends intact.
class DebugPrints : public game_testing::GameCodeTest {
protected:
    // The console lines since the last call, which forgets them.
    static LineList TakeLines() { return std::exchange(GameCodeTest::Lines(), {}); }
    std::string SaveFile(const std::string& name) const { return sandbox.Read(sandbox.SaveFolder() + name); }
};

// An array of the values in order.
Value ArrayOf(std::initializer_list<Value> values) {
    // With no values nothing is ever set, so the result stays a default Value and not an array of
    // length 0. The array dump prints it as empty all the same.
    Value array;
    int32_t i = 0;
    for (const Value& v : values) kzl::SetElement(array, i++, v);
    return array;
}

TEST_F(DebugPrints, PadRightFillsWithCopiesOfThePadAndCutsToTheWidth) {
    // The cases cover filling, cutting, an exact fit and width 0. The last one uses letters of two
    // bytes each in UTF-8, so it passes only if the width counts characters and not bytes.
    const struct {
        const char* text;
        double width;
        const char* pad;
        const char* padded;
    } cases[] = {
        {"7", 3, " ", "7  "},  {"abcdef", 3, " ", "abc"}, {"ab", 7, "xy", "abxyxyx"},
        {"", 2, "-", "--"},    {"abc", 3, " ", "abc"},    {"ab", 0, " ", ""},
        {"\u00e9", 3, "\u00e8", "\u00e9\u00e8\u00e8"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Text(Run(kzl_Script_scr_string_pad_right, c.text, c.width, c.pad)), c.padded) << c.text;
    }
    EXPECT_TRUE(errors.All().empty());
    // Nothing to add: the remainder taken with GetMod of 0 writes its warning at the debug level.
    Global(var::MsgLog) = 1;
    // The text already has the full width, so the number of missing characters, which is GetMod's
    // numerator, is 0.
    Run(kzl_Script_scr_string_pad_right, "abc", 3, " ");
    EXPECT_TRUE(Printed("WRN @GetMod() Numerator is 0"));
    // Two characters are missing but the pad has length 0, and the division by that length raises
    // the error.
    Run(kzl_Script_scr_string_pad_right, "ab", 4, "");
    ASSERT_FALSE(errors.All().empty());
    EXPECT_EQ(errors.All().front(), "Divide by zero");
}

TEST_F(DebugPrints, TrimRightRemovesTheTrailingRunOfTheSetsCharacters) {
    // In "zcab-" the set "a..c-" becomes "abc-", and the trim runs back over "-", "b", "a" and "c"
    // to the "z". The set "c..a" becomes empty, so nothing is trimmed. In "..a" the dots are plain
    // members, which is why "b.." loses both of its dots.
    const struct {
        const char* text;
        const char* set;  // null: the default set
        const char* trimmed;
    } cases[] = {
        {"1, 2, ", ", ", "1, 2"},
        {"abc123", "0..9", "abc"},
        {"   ", nullptr, ""},
        {"a b", nullptr, "a b"},
        {"", nullptr, ""},
        // Ranges inside the set, one running backwards (no characters).
        {"zcab-", "a..c-", "z"},
        {"abc", "c..a", "abc"},
        // A ".." at the start of the set or a set of two characters is no range.
        {"x..", "..", "x"},
        {"b..", "..a", "b"},
    };
    for (const auto& c : cases) {
        // A null set leaves the argument out, rather than passing an empty one, so that the
        // script's default of one blank is used.
        const Value trimmed = c.set != nullptr ? Run(kzl_Script_scr_string_trim_right, c.text, c.set)
                                               : Run(kzl_Script_scr_string_trim_right, c.text);
        EXPECT_EQ(Text(trimmed), c.trimmed) << c.text << " with " << (c.set != nullptr ? c.set : "default");
    }
    EXPECT_TRUE(errors.All().empty());
    Run(kzl_Script_scr_string_trim_right);
    // Stops the test here if no error came, because front() of an empty list is undefined.
    ASSERT_FALSE(errors.All().empty());
    EXPECT_EQ(errors.All().front(), "referencing argument index out of range 0");
}

TEST_F(DebugPrints, ArraysPrintTheirElementsWithoutTheTrailingSeparator) {
    TakeLines();
    // The last element ends in characters of the separator, so the trim takes them along with the
    // separator and "x" remains. 2.5 shows that fractions are written with two decimals.
    EXPECT_EQ(Run(kzl_Script_array_print, ArrayOf({1, 2.5, "x ,"})).Real(), 0);
    EXPECT_EQ(TakeLines(), (LineList{"\n", "  Array: [1, 2.50, x]\n", "  Size: 3\n", "\n"}));
    // With no element there is no separator to remove, and the brackets close on nothing.
    Run(kzl_Script_array_print, ArrayOf({}));
    EXPECT_EQ(TakeLines(), (LineList{"\n", "  Array: []\n", "  Size: 0\n", "\n"}));
    Run(kzl_Script_array_print, ArrayOf({"a"}), "dump.txt");
    // The file form differs from the console form: two line breaks before the array, CR LF line
    // ends and nothing after the size.
    EXPECT_EQ(SaveFile("dump.txt"), "\r\n\r\n  Array: [a]\r\n  Size: 1\r\n");
    EXPECT_TRUE(TakeLines().empty());
    EXPECT_TRUE(errors.All().empty());
}

TEST_F(DebugPrints, ListIndicesArePaddedToTheWidestIndex) {
    // Twelve entries are the point here: the indices 10 and 11 have two digits, so those from 0 to
    // 9 must each get a blank.
    const Value list = List({0, 1.5, "two", 3, 4, 5, 6, 7, 8, 9, 10, 11});
    TakeLines();
    EXPECT_EQ(Run(kzl_Script_ds_list_print, list).Real(), 0);
    const LineList printed = TakeLines();
    // Four lines come before the entries (a blank, the title, the size and another blank), then
    // twelve entries and a closing blank line.
    ASSERT_EQ(printed.size(), 17u);
    EXPECT_EQ(printed[1], "  DS List: " + std::to_string(static_cast<int>(list.Real())) + "\n");
    EXPECT_EQ((LineList(printed.begin() + 2, printed.begin() + 7)),
              (LineList{"  Size: 12\n", "\n", " 0  : 0\n", " 1  : 1.50\n", " 2  : two\n"}));
    // Entry i is at index 4 + i, so this is entry 10, whose index fills the column without
    // padding.
    EXPECT_EQ(printed[14], " 10 : 10\n");
    EXPECT_EQ(printed.front(), "\n");
    EXPECT_EQ(printed.back(), "\n");
    // An empty list: no entries and no width.
    Run(kzl_Script_ds_list_print, List({}));
    // The four opening lines and the closing blank line remain when there are no entries.
    EXPECT_EQ(TakeLines().size(), 5u);
}

// The golden form of a list dump in a file: CR LF line ends, a blank line after each entry.
TEST_F(DebugPrints, AListDumpAppendsTheGoldenTextToTheFile) {
    const Value list = List({"a", 7});
    const std::string handle = std::to_string(static_cast<int>(list.Real()));
    const std::string golden = "\r\n"
                               "  DS List: " + handle + "\r\n"
                               "  Size: 2\r\n"
                               " 0 : a\r\n"
                               "\r\n"
                               " 1 : 7\r\n"
                               "\r\n";
    TakeLines();
    Run(kzl_Script_ds_list_print, list, "dump.txt");
    EXPECT_EQ(SaveFile("dump.txt"), golden);
    // The second dump must leave the first in place, so the file then holds the same text twice.
    Run(kzl_Script_ds_list_print, list, "dump.txt");
    EXPECT_EQ(SaveFile("dump.txt"), golden + golden);
    EXPECT_TRUE(TakeLines().empty());
    EXPECT_TRUE(errors.All().empty());
}

TEST_F(DebugPrints, MapsPrintTheirEntriesBetweenBraces) {
    const Value empty = game_testing::NewMap();
    const std::string handle = std::to_string(static_cast<int>(empty.Real()));
    TakeLines();
    EXPECT_EQ(Run(kzl_Script_ds_map_print, empty).Real(), 0);
    EXPECT_EQ(TakeLines(), (LineList{"\n", "  DS Map: " + handle + "\n", "  Size: 0\n", "  { \n", "  }\n", "\n"}));
    // The same empty map in a file gives the same six lines as on the console, with CR LF ends.
    Run(kzl_Script_ds_map_print, empty, "dump.txt");
    EXPECT_EQ(SaveFile("dump.txt"), "\r\n  DS Map: " + handle + "\r\n  Size: 0\r\n  { \r\n  }\r\n\r\n");
    // The keys in the map's own order, padded to the longest.
    const Value map = game_testing::NewMap();
    Call("ds_map_add", {Arg(*map.Raw()), "bcd", "x"});
    Call("ds_map_add", {Arg(*map.Raw()), 5, 2.5});
    // The order of a map's keys is not the order in which they were added, so the test asks for
    // the first key and builds its expectation from the answer.
    const core_testing::Result firstKey = Call("ds_map_find_first", {Arg(*map.Raw())});
    const Value first(&firstKey.v);
    Run(kzl_Script_ds_map_print, map);
    const LineList printed = TakeLines();
    ASSERT_EQ(printed.size(), 8u);
    // Either order is accepted as long as it is the map's own. The key 5 is padded to the three
    // characters of "bcd" in both.
    const LineList entries = Text(first) == "bcd" ? LineList{"      bcd : x\n", "      5   : 2.50\n"}
                                               : LineList{"      5   : 2.50\n", "      bcd : x\n"};
    // A blank line, the title, the size and the opening brace take indices 0 to 3, so the two
    // entries are at 4 and 5.
    EXPECT_EQ((LineList(printed.begin() + 4, printed.begin() + 6)), entries);
    EXPECT_TRUE(errors.All().empty());
}

TEST_F(DebugPrints, GridsPrintAsATableWithARuleAboveAndBelowTheRows) {
    const Value zeros = Grid(3, 2);
    const std::string handle = std::to_string(static_cast<int>(zeros.Real()));
    TakeLines();
    EXPECT_EQ(Run(kzl_Script_ds_grid_print, zeros).Real(), 0);
    // On the console the size shares the title's line; in the file checked below it has a line of
    // its own.
    EXPECT_EQ(TakeLines(), (LineList{"\n", "  DS Grid: " + handle + "  Size: 3 x 2\n", "   | 0 | 1 | 2 |\n",
                                "   --------\n", " 0 | 0 , 0 , 0 |\n", " 1 | 0 , 0 , 0 |\n", "   --------\n", "\n"}));
    // Column names follow the numbers and are cut to the cell width, here that of 123 and one.
    const Value grid = Grid(2, 1, 0, {{0, 0, 123}, {1, 0, 5}});
    const std::string gridHandle = std::to_string(static_cast<int>(grid.Real()));
    Run(kzl_Script_ds_grid_print, grid, "grid.txt", ArrayOf({"abcdef", "x"}));
    // The widest value, 123, makes each header cell four characters wide with its blank. "0
    // abcdef" is cut to "0 ab", and "1 x" is filled up to "1 x ".
    EXPECT_EQ(SaveFile("grid.txt"), "\r\n  DS Grid: " + gridHandle +
                                        "\r\n  Size: 2 x 1\r\n\r\n"
                                        "   | 0 ab| 1 x |\r\n"
                                        "   ------------\r\n"
                                        " 0 | 123 , 5   |\r\n"
                                        "   ------------\r\n"
                                        "\r\n");
    EXPECT_TRUE(TakeLines().empty());
    EXPECT_TRUE(errors.All().empty());
}

TEST_F(DebugPrints, ADumpToAFileOutsideTheSaveAreaWritesNothing) {
    const Value list = List({1});
    const Value grid = Grid(1, 1);
    TakeLines();
    // Each kind of dump is tried once with a name that climbs out of the save folder.
    Run(kzl_Script_ds_list_print, list, "../x");
    Run(kzl_Script_array_print, ArrayOf({1}), "../x");
    Run(kzl_Script_ds_map_print, game_testing::NewMap(), "../x");
    Run(kzl_Script_ds_grid_print, grid, "../x");
    EXPECT_FALSE(std::filesystem::exists(sandbox.Root() + "/x"));
    // The refusal is reported on the console and raises no runtime error, so the calling game code
    // goes on.
    EXPECT_TRUE(errors.All().empty());
    // Only the sandbox's refusal and the open's failure, once for each dump.
    const LineList printed = TakeLines();
    // Two messages for each of the four dumps. A larger count would mean that dump text had been
    // sent to the console instead of the file.
    ASSERT_EQ(printed.size(), 8u);
    // Steps in pairs: the refusal at an even index, the failed open right after it.
    for (size_t i = 0; i < printed.size(); i += 2) {
        EXPECT_EQ(printed[i].rfind("Error! not allowing file operation with filename '", 0), 0u) << printed[i];
        EXPECT_EQ(printed[i + 1], "ERROR!!! :: Failed to open file: ../x\n");
    }
}

TEST_F(DebugPrints, AMissingFirstArgumentRaisesTheArgumentError) {
    for (CompiledScript script :
         {kzl_Script_array_print, kzl_Script_ds_list_print, kzl_Script_ds_map_print, kzl_Script_ds_grid_print}) {
        // The error list keeps growing over the loop, so each script is judged by the first entry
        // added after this count.
        const size_t before = errors.All().size();
        Run(script);
        ASSERT_GT(errors.All().size(), before);
        EXPECT_EQ(errors.All()[before], "referencing argument index out of range 0");
    }
}

// Game code calls these scripts by their names, which no built-in of the runtime may take.
TEST_F(DebugPrints, NoBuiltinShadowsTheDumpsNames) {
    for (const char* name : {"array_print", "ds_list_print", "ds_map_print", "ds_grid_print", "scr_string_pad_right",
                             "scr_string_trim_right"}) {
        int32_t id = -1;
        // The lookup must fail for each name; id is there only because the call needs a place for
        // its answer.
        EXPECT_FALSE(Function_Find(name, id)) << name;
    }
}

// The data-structure operations report the missing structure; the dumps go on with what they answer and end.
TEST_F(DebugPrints, AHandleThatNamesNoStructureEndsTheDumpWithoutEntries) {
    for (CompiledScript script :
         {kzl_Script_array_print, kzl_Script_ds_list_print, kzl_Script_ds_map_print, kzl_Script_ds_grid_print}) {
        // 999 stands for no structure here, and each dump must still run to its end and answer 0.
        EXPECT_EQ(Run(script, 999).Real(), 0);
    }
    LineList printed = TakeLines();
    // Takes out the reported errors, whose lines could stand between those of a dump and upset the
    // positions compared below.
    std::erase_if(printed, [](const std::string& line) { return line.rfind("ERROR!!! :: ", 0) == 0; });
    // Finds the map dump's size line. The missing map's size is printed as it was answered,
    // "undefined", while the loop bound made from it allows no entries.
    const auto size = std::find(printed.begin(), printed.end(), "  Size: undefined\n");
    ASSERT_NE(size, printed.end());
    // The closing brace directly after the opening one shows that no entry was printed.
    EXPECT_EQ((LineList(size + 1, size + 3)), (LineList{"  { \n", "  }\n"}));
}

}  // namespace debug_prints_test
