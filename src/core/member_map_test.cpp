/*
 * Checks the member map's growth, replacement, lookup and emptying, and the integer hash beneath
 * it. Each map test gets a new fixture with an empty map of the starting capacity, and TearDown
 * deletes it whether or not its entries have moved. The values only lend their addresses, which
 * identify what a lookup found.
 */
#include "core/member_map.h"

#include <gtest/gtest.h>

#include <set>

namespace member_map_test {

class MemberMapTest : public ::testing::Test {
protected:
    void TearDown() override { MemberMap_Delete(map); }

    MemberMap* map = MemberMap_Create(MEMBER_MAP_START_CAPACITY);
    TaggedValue values[200];
};

TEST_F(MemberMapTest, GrowsFrom8To16AtTheSixthKey) {
    EXPECT_EQ(map->threshold, 4);
    for (int32_t key = 0; key < 5; ++key) MemberMap_Insert(map, key, &values[key]);
    EXPECT_EQ(map->capacity, 8);
    // The first five inserts see counts 0 to 4, none above the threshold; this one sees 5.
    MemberMap_Insert(map, 5, &values[5]);
    EXPECT_EQ(map->capacity, 16);
    EXPECT_EQ(map->threshold, 9);
    EXPECT_EQ(map->count, 6);
    for (int32_t key = 0; key < 6; ++key) {
        const int32_t i = MemberMap_FindIndex(map, key);
        ASSERT_GE(i, 0) << key;
        EXPECT_EQ(map->entries[i].value, &values[key]);
    }
}

TEST_F(MemberMapTest, InsertingAnExistingKeyReplacesItsValueAndKeepsTheCount) {
    MemberMap_Insert(map, 7, &values[0]);
    MemberMap_Insert(map, 3, &values[1]);
    // The count rises to 3 on entry and drops back once the key is matched.
    MemberMap_Insert(map, 7, &values[2]);
    EXPECT_EQ(map->count, 2);
    EXPECT_EQ(map->entries[MemberMap_FindIndex(map, 7)].value, &values[2]);
}

TEST_F(MemberMapTest, ManyKeysAreAllFoundAndAbsentKeysAreNot) {
    for (int32_t key = 0; key < 200; ++key) MemberMap_Insert(map, key * 37, &values[key]);
    EXPECT_EQ(map->count, 200);
    // The last doubling comes at the 155th insert, when the count of 154 exceeds 256's threshold
    // of 153.
    EXPECT_EQ(map->capacity, 512);
    for (int32_t key = 0; key < 200; ++key) {
        const int32_t i = MemberMap_FindIndex(map, key * 37);
        ASSERT_GE(i, 0);
        EXPECT_EQ(map->entries[i].key, key * 37);
        EXPECT_EQ(map->entries[i].value, &values[key]);
    }
    EXPECT_EQ(MemberMap_FindIndex(map, 1), -1);
    // The first multiple of 37 past the inserted range.
    EXPECT_EQ(MemberMap_FindIndex(map, 37 * 200), -1);
}

TEST_F(MemberMapTest, IterateVisitsEveryEntryOnceAndTakeNextEmptiesTheMap) {
    for (int32_t key = 0; key < 10; ++key) MemberMap_Insert(map, key, &values[key]);
    std::set<int32_t> seen;
    int32_t position = 0;
    int32_t visited = 0;
    while (MemberMapEntry* e = MemberMap_Iterate(map, &position, &visited)) seen.insert(e->key);
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_EQ(visited, 10);

    std::set<int32_t> taken;
    // The walk above left position beyond the entries it visited, so taking must restart at 0.
    position = 0;
    while (MemberMapEntry* e = MemberMap_TakeNext(map, &position)) taken.insert(e->key);
    EXPECT_EQ(taken, seen);
    EXPECT_EQ(map->count, 0);
    EXPECT_EQ(MemberMap_FindIndex(map, 3), -1);
}

TEST(HashInt, MatchesBothFormsOfTheMultiplier) {
    for (int32_t key : {0, 1, 2, 99, 100000, 0x7FFFFFFF}) {
        // The two multipliers add up to 2^32, so subtracting one product equals adding the other
        // in 32 bits.
        EXPECT_EQ(Hash_Int(key), 1u - static_cast<uint32_t>(key) * 0x61C8864Fu) << key;
    }
    // Key 0 must not hash to 0, which marks an empty entry.
    EXPECT_EQ(MemberMap_Hash(0), 1);
}

}  // namespace member_map_test
