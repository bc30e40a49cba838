/*
 * Checks the map iterator against the order the map itself gives through find_first and find_next,
 * for a map of three entries and for an empty one. The fixture holds a scope during each test, so
 * that the test bodies can call the map functions directly beside the scripts they run.
 */
#include "game/storage/map_iterator.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/game_builtins.h"
#include "game/testing/game_code_fixture.h"

namespace map_iterator_test {

using game_testing::Text;
using kzl::Value;

class MapIterator : public game_testing::GameCodeTest {
protected:
    void SetUp() override {
        GameCodeTest::SetUp();
        // Built after the base set-up, as it needs the fixture's instance, and released before the
        // base tear-down.
        scope.emplace(Self(), Self(), "test");
    }
    void TearDown() override {
        scope.reset();
        GameCodeTest::TearDown();
    }
    kzl::Scope& S() { return *scope; }

    std::optional<kzl::Scope> scope;
};

TEST_F(MapIterator, VisitsEveryEntryOnceInTheMapsOrder) {
    const Value map = fn::ds_map_create(S());
    fn::ds_map_set(S(), map, "a", 1);
    fn::ds_map_set(S(), map, "b", 2);
    fn::ds_map_set(S(), map, "c", 3);
    std::vector<std::string> order;
    Value key = fn::ds_map_find_first(S(), map);
    // The expected order is asked of the map, so the test does not rely on the order of insertion.
    for (int n = 0; n < 3; ++n, key = fn::ds_map_find_next(S(), map, key)) order.push_back(Text(key));

    const Value it = Run(kzl_Script_iter, map, 1);
    std::vector<double> advances;
    std::vector<std::string> keys;
    std::vector<std::string> values;
    // Four advances for three entries: the fourth must answer 0, and the loop then ends before a
    // key or value is read again.
    for (int n = 0; n < 4; ++n) {
        const Value advanced = Run(kzl_Script_iter, it);
        advances.push_back(advanced.Real());
        if (!advanced) break;
        // The advance wrote into the caller's array itself.
        EXPECT_EQ(kzl::Element(it, 0).Real(), n + 1);
        keys.push_back(Text(Run(kzl_Script_iterkey, it)));
        values.push_back(Text(fn::string(S(), Run(kzl_Script_iterval, it))));
    }
    EXPECT_EQ(advances, (std::vector<double>{1, 1, 1, 0}));
    EXPECT_EQ(keys, order);
    std::vector<std::string> expectedValues;
    for (const std::string& k : order) expectedValues.push_back(k == "a" ? "1" : k == "b" ? "2" : "3");
    EXPECT_EQ(values, expectedValues);
    // Advancing must leave the entry count and the map handle as they were at creation.
    EXPECT_EQ(kzl::Element(it, 1).Real(), 3);
    EXPECT_EQ(kzl::Element(it, 3).Real(), map.Real());
    EXPECT_TRUE(errors.All().empty());
}

TEST_F(MapIterator, OverAnEmptyMapTheFirstAdvanceAnswersZero) {
    const Value it = Run(kzl_Script_iter, fn::ds_map_create(S()), 1);
    // Zero steps against zero entries fails the bound at once, so the step count stays 0 as well.
    EXPECT_EQ(Run(kzl_Script_iter, it).Real(), 0);
    EXPECT_EQ(kzl::Element(it, 0).Real(), 0);
    EXPECT_EQ(Run(kzl_Script_iterval, it).Raw()->kind, VALUE_UNDEFINED);
}

}  // namespace map_iterator_test
