/*
 * Calls the list, map, grid and array scripts on structures built through the game's own
 * functions, then checks the answer, the contents left behind and the console text. Handles
 * returned by creation calls are wrapped as values, passed to the scripts and read back through
 * helpers. The fixture also collects errors and written lines, so a test that looks at one case's
 * output clears the lines before the call.
 */
#include "game/utility/ds_helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"

namespace ds_helpers_test {

using core_testing::Arg;
using core_testing::Call;
using game_testing::Array;
using game_testing::Items;
using game_testing::List;
using game_testing::Numbers;
using game_testing::Text;
using kzl::Value;

class DsHelpers : public game_testing::GameCodeTest {
protected:
    // A map of the keys and values, added in order.
    static Value Map(const std::vector<std::pair<const char*, double>>& pairs) {
        // The handle is held in the result until the pairs are in, and the returned value is built
        // from it before the result goes out of scope. An empty list of pairs gives an empty map.
        core_testing::Result map = Call("ds_map_create");
        for (const auto& [key, value] : pairs) Call("ds_map_add", {Arg(map.v), key, value});
        return Value(&map.v);
    }
};

// Reads each item as a real, so it suits lists of numbers; lists of texts are read through Items
// or Element instead.
std::vector<double> ListNumbers(const Value& list) {
    std::vector<double> numbers;
    for (const Value& item : Items(list)) numbers.push_back(item.Real());
    return numbers;
}

// The item 5 and the value 5.000001 differ by one millionth: the list search answers 0 and the
// array search 1, so the two tolerances lie on either side of that difference. The last two rows
// pass an undefined value and a plain number as the array, which must answer 0 without raising an
// error.
TEST_F(DsHelpers, ListSearchesUseTheDataStructurePrecisionArraySearchesTheEpsilon) {
    const struct {
        CompiledScript script;
        Value container;
        Value value;
        double expected;
    } cases[] = {
        {kzl_Script_IsInList, List({5}), 5.000001, 0},
        {kzl_Script_IsInList, List({5}), 5, 1},
        {kzl_Script_IsInList, List({}), 5, 0},
        {kzl_Script_IsInList, List({"a", "b"}), "b", 1},
        {kzl_Script_IsInArray, Array({5}), 5.000001, 1},
        {kzl_Script_IsInArray, Array({1, 2, 3}), 3, 1},
        {kzl_Script_IsInArray, Array({1, 2, 3}), 4, 0},
        {kzl_Script_IsInArray, Value(), 1, 0},
        {kzl_Script_IsInArray, 7, 7, 0},
    };
    // The text after the check is evaluated only on a failure, so in a passing run the value "b"
    // is not converted to a number here.
    for (const auto& c : cases) EXPECT_EQ(Run(c.script, c.container, c.value).Real(), c.expected) << c.value.Real();
    EXPECT_TRUE(errors.All().empty());
}

TEST_F(DsHelpers, MapsAreWalkedKeyByKey) {
    const Value map = Map({{"a", 1}, {"b", 2}});
    EXPECT_EQ(Run(kzl_Script_IsKeyInMap, map, "b").Real(), 1);
    EXPECT_EQ(Run(kzl_Script_IsKeyInMap, map, "c").Real(), 0);
    EXPECT_EQ(Run(kzl_Script_IsValueInMap, map, 2).Real(), 1);
    EXPECT_EQ(Run(kzl_Script_IsValueInMap, map, 3).Real(), 0);
    // A key added last is found whatever the map's order.
    std::vector<std::pair<const char*, double>> many;
    // The tenth key has index 9 and so carries the value 9, which lets the key search and the
    // value search look for the same last entry.
    const char* const keys[] = {"k0", "k1", "k2", "k3", "k4", "k5", "k6", "k7", "k8", "last"};
    for (size_t i = 0; i < std::size(keys); ++i) many.emplace_back(keys[i], static_cast<double>(i));
    const Value big = Map(many);
    EXPECT_EQ(Run(kzl_Script_IsKeyInMap, big, "last").Real(), 1);
    EXPECT_EQ(Run(kzl_Script_IsValueInMap, big, 9).Real(), 1);
    const Value empty = Map({});
    EXPECT_EQ(Run(kzl_Script_IsKeyInMap, empty, "a").Real(), 0);
    EXPECT_EQ(Run(kzl_Script_IsValueInMap, empty, -4).Real(), 0);
}

TEST_F(DsHelpers, DeleteListItemDeletesTheFirstEqualItemOnly) {
    const Value list = List({1, 2, 1});
    Run(kzl_Script_DeleteListItem, list, 1);
    // Item 0 goes and the rest move down, so the later 1 survives. The same handle is read again
    // because the script changes the list in place.
    EXPECT_EQ(ListNumbers(list), (std::vector<double>{2, 1}));
    // A value the list does not hold leaves it as it was.
    Run(kzl_Script_DeleteListItem, list, 5);
    EXPECT_EQ(ListNumbers(list), (std::vector<double>{2, 1}));
}

// A grid of 10 by 5 accepts x from 0 to 9 and y from 0 to 4, and the last bracket of a message
// shows the size exceeded. At (-1, -1) both coordinates are bad but only X is logged, because x is
// tested first.
TEST_F(DsHelpers, DsGridValidateLogsTheFirstBadCoordinate) {
    const core_testing::Result made = Call("ds_grid_create", {10, 5});
    const Value grid(&made.v);
    const struct {
        double x, y, expected;
        std::vector<std::string> logged;
    } cases[] = {
        {0, 0, 1, {}},
        {9, 4, 1, {}},
        {10, 0, 0, {"[@DsGridValidate Grid X index Out Of bounds 10 should be > 0 and < ] [10] \n"}},
        {3, -1, 0, {"[@DsGridValidate Grid Y index Out Of bounds -1 should be > 0 and < ] [5] \n"}},
        {-1, -1, 0, {"[@DsGridValidate Grid X index Out Of bounds -1 should be > 0 and < ] [10] \n"}},
    };
    for (const auto& c : cases) {
        Lines().clear();
        EXPECT_EQ(Run(kzl_Script_DsGridValidate, grid, c.x, c.y).Real(), c.expected) << c.x << "," << c.y;
        EXPECT_EQ(Logged(), c.logged) << c.x << "," << c.y;
    }
    // Above the warning level the answer stays and nothing is written.
    Global(var::MsgLog) = 4;
    Lines().clear();
    EXPECT_EQ(Run(kzl_Script_DsGridValidate, grid, 10, 0).Real(), 0);
    EXPECT_TRUE(Lines().empty());
}

// Each item is followed by a comma, the last one included; 2.5 is written with two decimals and
// whole numbers with none. The maps hold at most one pair, so the expected text does not depend on
// map order. The lines gather over the five calls and are compared together.
TEST_F(DsHelpers, DisplaysWriteOneConsoleLine) {
    Run(kzl_Script_DisplayDsList, List({3, 7}), "Prey");
    Run(kzl_Script_DisplayDsList, List({1, 2.5}), "L");
    Run(kzl_Script_DisplayDsList, List({}), "None");
    Run(kzl_Script_DisplayDsMap, Map({{"a", 1}}), "Cfg");
    Run(kzl_Script_DisplayDsMap, Map({}), "Empty");
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{"Prey: 3,7,\n", "L: 1,2.50,\n", "None: \n", "Cfg  a: 1, \n", "Empty  \n"}));
}

TEST_F(DsHelpers, CopiesBetweenListsAndArrays) {
    // An empty list gives undefined and not an empty array, so a caller must test for it before
    // indexing.
    EXPECT_EQ(Run(kzl_Script_list_to_array, List({})).Raw()->kind, VALUE_UNDEFINED);
    const Value list = List({"a", "b"});
    const Value array = Run(kzl_Script_list_to_array, list);
    EXPECT_EQ(Text(kzl::Element(array, 0)), "a");
    EXPECT_EQ(Text(kzl::Element(array, 1)), "b");
    // The copy leaves the source list with both its items.
    EXPECT_EQ(Items(list).size(), 2u);
    const Value copy = Run(kzl_Script_array_to_list, Array({1, 2}));
    EXPECT_EQ(ListNumbers(copy), (std::vector<double>{1, 2}));
    const Value none = Run(kzl_Script_array_to_list, Array({}));
    // The other direction differs: an empty array still makes a list, which must exist and hold
    // nothing.
    EXPECT_EQ(Call("ds_exists", {Arg(*none.Raw()), 2}).v.real, 1);
    EXPECT_TRUE(Items(none).empty());
    EXPECT_EQ(Numbers(Run(kzl_Script_list_to_array, copy)), (std::vector<double>{1, 2}));
}

}  // namespace ds_helpers_test
