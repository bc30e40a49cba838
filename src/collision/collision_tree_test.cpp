// The dirty list of the spatial index: a flush re-files every instance marked since the last one at its new box,
// newest mark first, whatever marks came before and whoever left the list meanwhile.
#include "collision/collision_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "collision/testing/collision_world.h"
#include "core/instance.h"
#include "motion/instance_motion.h"
#include "world/instance_lifecycle.h"

namespace collision_tree_test {

// The tree's filings in leaf order: each instance by its place among the rocks, with its exact box.
using Filings = std::vector<std::pair<int32_t, RTreeRect>>;

// Where a mark sends rock i: far from the row the rocks start in and from each other's old neighbours, so that each
// is filed again from the root and the order of the flush shapes the tree.
std::pair<float, float> Destination(int32_t i) {
    return {static_cast<float>(5000 + (i * 53 % 17) * 70), static_cast<float>(3000 + (i * 29 % 13) * 90)};
}

// Rocks in a row, filed and flushed; then each mark moves a rock to its destination, the rocks destroyed leave, and
// one flush re-files the rest.
Filings RefiledAfter(int32_t rocks, const std::vector<int32_t>& marks, const std::vector<int32_t>& destroyed) {
    CollisionWorld world{{}, true};
    const int32_t rock = world.AddObject(kBox32, true);
    world.World().Link();
    std::vector<CInstance*> made;
    for (int32_t i = 0; i < rocks; ++i) made.push_back(Command_CreateInstance(rock, static_cast<float>(i * 40), 0));
    CollisionTree_FlushDirty();
    for (const int32_t i : marks) {
        const auto [x, y] = Destination(i);
        // Marked once on the way, so that a rock marked again is put at the front from elsewhere in the list.
        CInstance_SetPosition(made[static_cast<size_t>(i)], x - 1, y);
        CInstance_SetPosition(made[static_cast<size_t>(i)], x, y);
    }
    for (const int32_t i : destroyed) Command_Destroy(made[static_cast<size_t>(i)]);
    Room_RemoveMarkedInstances(&world.World().Room());
    CollisionTree_FlushDirty();
    Filings filings;
    CollisionTree_Get()->ForEachFiled([&](CInstance* instance, const RTreeRect& exact) {
        const auto place = std::find(made.begin(), made.end(), instance) - made.begin();
        filings.emplace_back(static_cast<int32_t>(place), exact);
        EXPECT_EQ(exact, CollisionTree_RectOf(instance)) << "rock " << place;
    });
    return filings;
}

// The marks with only each rock's last one kept: the order the flush takes them in, oldest first.
std::vector<int32_t> LastMarks(const std::vector<int32_t>& marks) {
    std::vector<int32_t> last;
    for (auto it = marks.rbegin(); it != marks.rend(); ++it) {
        if (std::find(last.begin(), last.end(), *it) == last.end()) last.insert(last.begin(), *it);
    }
    return last;
}

std::vector<int32_t> Range(int32_t from, int32_t to) {
    std::vector<int32_t> range;
    for (int32_t i = from; i < to; ++i) range.push_back(i);
    return range;
}

TEST(CollisionTree, TheFlushRefilesTheNewestMarkFirst) {
    struct Case {
        const char* name;
        int32_t rocks;
        std::vector<int32_t> marks;
        std::vector<int32_t> destroyed;
    };
    std::vector<int32_t> again = Range(0, 60);
    for (const int32_t i : {5, 40, 0, 59, 5}) again.push_back(i);
    std::vector<int32_t> few;
    for (int32_t round = 0; round < 40; ++round) few.insert(few.end(), {2, 0, 1});
    std::vector<int32_t> sparse;
    for (int32_t i = 59; i >= 0; i -= 3) sparse.push_back(i);
    const Case cases[] = {
        {"each marked once", 60, Range(0, 60), {}},
        {"some marked again after others", 60, again, {}},
        {"a few marked again and again", 60, few, {}},
        {"some destroyed while marked", 60, again, {3, 5, 17, 40, 41, 42}},
        {"some never marked", 60, sparse, {10, 11}},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> lastLive;
        for (const int32_t i : LastMarks(c.marks)) {
            if (std::find(c.destroyed.begin(), c.destroyed.end(), i) == c.destroyed.end()) lastLive.push_back(i);
        }
        const Filings filings = RefiledAfter(c.rocks, c.marks, c.destroyed);
        EXPECT_EQ(filings.size(), static_cast<size_t>(c.rocks) - c.destroyed.size()) << c.name;
        // Marked once each in the order of their last marks, with none destroyed after being marked, the same
        // rocks end in the same tree.
        EXPECT_EQ(filings, RefiledAfter(c.rocks, lastLive, c.destroyed)) << c.name;
    }
}

}  // namespace collision_tree_test
