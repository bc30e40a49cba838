// The flat instance map against a std::map through many additions, look-ups of absent instances and growths,
// with addresses that differ only in their low bits (records of one pool) and addresses far apart; and emptied
// whole between steps.
#include "collision/instance_map.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>

namespace instance_map_test {

CInstance* At(uintptr_t address) { return reinterpret_cast<CInstance*>(address); }

TEST(InstanceMap, KeepsEveryInstancesValueThroughGrowthAndAnswersNullForOthers) {
    InstanceMap<int32_t> map;
    std::map<const CInstance*, int32_t> reference;
    EXPECT_EQ(map.Find(At(0x1000)), nullptr);
    std::mt19937 random(7);
    for (int32_t round = 0; round < 20000; ++round) {
        // Half from a dense pool of 8-byte steps, half scattered: both kinds collide in a poor hash.
        const uintptr_t address = round % 2 == 0 ? 0x10000 + 8 * (random() % 6000)
                                                 : (static_cast<uintptr_t>(random()) << 12) | 0x40;
        const CInstance* instance = At(address);
        if (random() % 3 == 0) {
            const auto it = reference.find(instance);
            const int32_t* value = map.Find(instance);
            ASSERT_EQ(value != nullptr, it != reference.end()) << "round " << round;
            if (value != nullptr) {
                EXPECT_EQ(*value, it->second);
            }
            continue;
        }
        map[instance] += round;
        reference[instance] += round;
    }
    ASSERT_EQ(map.Size(), reference.size());
    for (const auto& [instance, value] : reference) {
        const int32_t* found = map.Find(instance);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(*found, value);
    }
    EXPECT_EQ(map.Find(At(0x8)), nullptr);
}

// Emptied every step, as the collision pass does: a large step followed by small ones (the table shrinks), then a
// large one again (it grows back); each step finds exactly what it added, none of what earlier steps did.
TEST(InstanceMap, EmptiedItHoldsOnlyWhatWasAddedSince) {
    InstanceMap<uint32_t> map;
    uint32_t step = 0;
    for (const uint32_t count : {5000u, 3u, 0u, 40u, 5000u}) {
        map.Clear();
        ++step;
        for (uint32_t i = 0; i < count; ++i) map[At(0x10000 + 8 * (i + step))] = i;
        ASSERT_EQ(map.Size(), count) << "step " << step;
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t* found = map.Find(At(0x10000 + 8 * (i + step)));
            ASSERT_NE(found, nullptr) << "step " << step << ", entry " << i;
            EXPECT_EQ(*found, i);
        }
        EXPECT_EQ(map.Find(At(0x10000 + 8 * step - 8)), nullptr) << "step " << step << ": an earlier step's entry";
        EXPECT_EQ(map.Find(At(0x10000 + 8 * (count + step))), nullptr) << "step " << step;
    }
}

}  // namespace instance_map_test
