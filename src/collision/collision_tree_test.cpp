// The spatial index's filing: a flush re-files every instance marked since the last one at its new box, newest mark
// first, whatever marks came before and whoever left the list meanwhile; and each change of box unfiles the instance
// and files it again, which orders what searches and the collision events meet.
#include "collision/collision_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "collision/instance_queries.h"
#include "collision/testing/collision_world.h"
#include "collision/testing/skeleton_event_calls.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "core/testing/builtin_calls.h"
#include "ds/ds_list.h"
#include "motion/instance_motion.h"
#include "shell/builtins_registration.h"
#include "world/instance_lifecycle.h"
#include "world/room.h"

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

// Rocks marked in turn, and the first eight marked destroyed and deleted before the flush: their records are back in
// the instances' pool, which links its free records through their first word, or, in the second case, taken by rocks
// made since. The flush fetches records from the order of the marks some places ahead of the rock it re-files, and
// the destroyed rocks' places lie that far ahead of the last rocks marked: it must fetch only live instances' records
// (a member's address formed in a free record is undefined; clang's sanitizer reports it, GCC's checks only loads),
// and it files every rock left once, where it stands.
TEST(CollisionTree, TheFlushFetchesAheadOnlyTheRecordsOfLiveInstances) {
    for (const bool recordsTaken : {false, true}) {
        SCOPED_TRACE(recordsTaken ? "the records taken by rocks made since" : "the records left free");
        CollisionWorld world{{}, true};
        const int32_t rock = world.AddObject(kBox32, true);
        world.World().Link();
        std::vector<CInstance*> rocks;
        for (int32_t i = 0; i < 40; ++i) rocks.push_back(Command_CreateInstance(rock, static_cast<float>(i * 40), 0));
        CollisionTree_FlushDirty();
        for (CInstance* r : rocks) CInstance_SetPosition(r, r->x, 100);
        for (int32_t i = 0; i < 8; ++i) Command_Destroy(rocks[static_cast<size_t>(i)]);
        Room_RemoveMarkedInstances(&world.World().Room());
        std::vector<CInstance*> left(rocks.begin() + 8, rocks.end());
        for (int32_t i = 0; recordsTaken && i < 8; ++i) {
            left.push_back(Command_CreateInstance(rock, static_cast<float>(i * 40), 200));
        }
        CollisionTree_FlushDirty();
        std::vector<CInstance*> filed;
        CollisionTree_Get()->ForEachFiled([&](CInstance* instance, const RTreeRect& exact) {
            filed.push_back(instance);
            EXPECT_EQ(exact, CollisionTree_RectOf(instance));
        });
        std::sort(filed.begin(), filed.end());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(filed, left);
    }
}

// A query against every instance files every object's instances once: the index then holds them until a room record
// is cleared, which makes the index again from the current room's instances and forgets the query. Room end and room
// start keep it.
TEST(CollisionTree, AllObjectsStayIndexedUntilARoomRecordIsCleared) {
    CollisionWorld world{{}, true};
    const int32_t plain = world.AddObject(kBox32, false);
    world.World().Link();
    CInstance* stone = Command_CreateInstance(plain, 0, 0);
    const auto filed = [stone] {
        int32_t hits = 0;
        return CollisionTree_Get() != nullptr &&
               !CollisionTree_Get()->Search(CollisionTree_RectOf(stone), hits,
                                            [stone](CInstance* i) { return i != stone; });
    };
    EXPECT_FALSE(filed()) << "no collision event, not solid: not filed";
    EXPECT_EQ(Command_CollisionRectangle(nullptr, 0, 0, 5, 5, QUERY_ALL, false, false, nullptr), stone);
    EXPECT_TRUE(CollisionTree_IndexesAllObjects());
    EXPECT_TRUE(filed());
    CollisionTree_Reset();
    CollisionTree_Rebuild(true);
    EXPECT_TRUE(CollisionTree_IndexesAllObjects()) << "room end and room start";
    EXPECT_TRUE(filed()) << "made again with every object's instances";
    {
        const CRoom record;
        EXPECT_FALSE(CollisionTree_IndexesAllObjects());
    }
    EXPECT_EQ(Command_CollisionRectangle(nullptr, 0, 0, 5, 5, QUERY_ALL, false, false, nullptr), stone);
}

// A step event's query against every instance at (g_queryX, g_queryY): what it found, by instance.
float g_queryX = 0, g_queryY = 0;
std::vector<CInstance*> g_stepFound;

void QueryEverything(CInstance* self, CInstance*) {
    g_stepFound.clear();
    Command_CollisionRectangle(self, g_queryX, g_queryY, g_queryX + 5, g_queryY + 5, QUERY_ALL, false, true,
                               &g_stepFound);
}

const CompiledFunction kQueryFunctions[] = {{"query_everything", QueryEverything, nullptr}};

// A stone neither solid nor in a collision event is filed only because a query against every instance made all
// objects count as indexed. Once the objects' query flags are cleared, by a room start that makes the index again or
// by a room record's destruction, the stone stays filed and so goes on being re-filed where it moves.
// The first query over an object files its instances where they stand. Moved, the skeletons' boxes are stale, and
// filing the first poses it: its animation update reads its box, whose refresh files it. It is filed once, and this
// query and the next list it once.
TEST(CollisionTree, AnInstanceItsOwnBoxRefreshFiledWhileFilingIsFiledOnce) {
    core_testing::RegisterOnce("collision_rectangle_list", Function_Game_Register);
    CollisionWorld world{SkeletonEventCalls::kFunctions, true};
    SkeletonEventCalls calls(world, 20, 20, 60, 20);
    CInstance_SetPosition(calls.first, 21, 20);
    CInstance_SetPosition(calls.second, 61, 20);
    const int32_t handle = dsLists.Add(new CDS_List());
    const auto list = static_cast<double>(handle);
    const std::initializer_list<core_testing::Arg> both = {0, 0, 100, 40, calls.object, 0, 0, list, 0};
    double answer = -1;
    EXPECT_TRUE(calls.Step(
        SkeletonEventCalls::kAnimationUpdate, 0, [&] { CInstance_FreshBox(calls.first); },
        [&](CInstance* self) { answer = core_testing::Call("collision_rectangle_list", both, self).v.real; }));
    EXPECT_EQ(answer, 2);
    EXPECT_EQ(core_testing::Call("collision_rectangle_list", both, calls.first).v.real, 2);
    EXPECT_EQ(DsList_FromIndex(handle)->Size(), 4);
    delete dsLists.slots[handle];
    dsLists.slots[handle] = nullptr;
}

TEST(CollisionTree, AnInstanceFiledForEveryObjectsQueryIsFoundWhereItMoves) {
    CollisionWorld world{kQueryFunctions, true};
    const int32_t plain = world.AddObject(kBox32, false);
    const int32_t controller = world.World().AddObject();
    world.World().AddEvent(controller, EVENT_STEP, 0, 0);
    world.World().Link();
    CInstance* self = Command_CreateInstance(controller, 500, 500);
    CInstance* stone = Command_CreateInstance(plain, 0, 0);
    const auto queryAt = [self](float x, float y) {
        g_queryX = x;
        g_queryY = y;
        Perform_Event(self, self, EVENT_STEP, 0);
        return g_stepFound;
    };
    const std::vector<CInstance*> none, justStone = {stone};
    auto record = std::make_unique<CRoom>();
    EXPECT_EQ(queryAt(0, 0), justStone);
    CollisionTree_Rebuild(true);  // as the room start of a persistent room entered again
    CInstance_SetPosition(stone, 300, 300);
    EXPECT_EQ(queryAt(300, 300), justStone) << "after a room start";
    EXPECT_EQ(queryAt(0, 0), none);

    record.reset();
    EXPECT_FALSE(CollisionTree_IndexesAllObjects()) << "a record's destruction forgets the query";
    EXPECT_EQ(Object_Find(plain)->flags & OBJECT_INDEXED_ON_DEMAND, 0u);
    EXPECT_NE(stone->flags & INSTANCE_IN_COLLISION_TREE, 0u) << "the index is not made from the dying record";
    CInstance_SetPosition(stone, 600, 0);
    EXPECT_EQ(Command_CollisionRectangle(nullptr, 300, 300, 305, 305, QUERY_ALL, false, false, nullptr), nullptr);
    EXPECT_EQ(queryAt(600, 0), justStone) << "after a record's destruction";
}

// The hero and crate scene: 32 x 32 boxes, the hero with a collision event with crates. Each instance is filed under
// its exact box and filed again whenever that box changes: the instance leaves its leaf (the leaf's last branch takes
// its place) and is added where the descent leads, so what searches meet comes in the order these moves left.
std::vector<std::string> g_heroLog;

void HeroMeetsCrate(CInstance* self, CInstance* other) {
    g_heroLog.push_back(std::to_string(self->id - 100000) + " meets " + std::to_string(other->id - 100000));
}

const CompiledFunction kHeroFunctions[] = {{"hero_meets_crate", HeroMeetsCrate, nullptr}};

class FilingOrder : public testing::Test {
protected:
    void SetUp() override {
        core_testing::RegisterOnce("instance_place_list", Function_Game_Register);
        g_heroLog.clear();
        hero = world.AddObject(kBox32, false);
        crate = world.AddObject(kBox32, false);
        world.World().AddEvent(hero, EVENT_COLLISION, crate, 0);
        world.World().Link();
        list = dsLists.Add(new CDS_List());
    }
    void TearDown() override {
        delete dsLists.slots[list];
        dsLists.slots[list] = nullptr;
    }

    // The instances a list built-in appended, by their number in creation order.
    std::vector<int32_t> Listed(const char* name, std::initializer_list<core_testing::Arg> args, CInstance* self) {
        CDS_List* found = DsList_FromIndex(list);
        found->Clear();
        core_testing::Call(name, args, self);
        std::vector<int32_t> numbers;
        for (int32_t i = 0; i < found->Size(); ++i) {
            numbers.push_back(static_cast<int32_t>(found->GetItem(i)->real) - 100000);
        }
        return numbers;
    }

    CollisionWorld world{kHeroFunctions, true};
    int32_t hero = -1, crate = -1, list = -1;
};

// The hero (1) at x 0 and crates 2, 3 and 4 at x 8, 16 and 24 fill one leaf in that order. The hero moving to x 1
// leaves it (4 takes its place) and comes last: [4, 2, 3, 1].
TEST_F(FilingOrder, AMovedHeroMeetsTheCratesInTheOrderItsRefilingLeft) {
    CInstance* p = Command_CreateInstance(hero, 0, 0);
    for (const float x : {8.0f, 16.0f, 24.0f}) Command_CreateInstance(crate, x, 0);
    CollisionWorld::Step();
    ASSERT_EQ(g_heroLog, (std::vector<std::string>{"1 meets 4", "1 meets 3", "1 meets 2"}))
        << "the newest arrival is checked first, and each crate finds the hero";
    g_heroLog.clear();
    CInstance_SetHspeed(p, 1);
    CollisionWorld::Step();
    EXPECT_EQ(g_heroLog, (std::vector<std::string>{"1 meets 4", "1 meets 2", "1 meets 3"}));
    CInstance_SetHspeed(p, 0);

    const core_testing::Result first = core_testing::Call("instance_place", {2, 0, static_cast<double>(crate)}, p);
    EXPECT_EQ(first.v.real, 100004);
    EXPECT_EQ(Listed("instance_place_list", {2, 0, static_cast<double>(crate), static_cast<double>(list), 0}, p),
              (std::vector<int32_t>{4, 2, 3}));
    EXPECT_EQ(Listed("collision_rectangle_list", {0, 0, 40, 31, -3, 0, 0, static_cast<double>(list), 0}, p),
              (std::vector<int32_t>{4, 2, 3, 1}));
}

// place_free and place_empty file the hero where they try it and, once it is back, where it stands: it leaves the
// leaf [1, 2, 3, 4] (4 takes its place) and comes last. instance_place and place_meeting try it without filing it.
TEST_F(FilingOrder, PlacementTestsFileTheCallerWhereTheyTryIt) {
    struct Case {
        const char* name;
        std::vector<core_testing::Arg> args;
        std::vector<int32_t> order;
    };
    const double crates = crate;
    const Case cases[] = {
        {"place_free", {100, 0}, {4, 2, 3, 1}},
        {"place_empty", {100, 0, crates}, {4, 2, 3, 1}},
        {"place_meeting", {100, 0, crates}, {1, 2, 3, 4}},
        {"instance_place", {100, 0, crates}, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        CInstance* p = Command_CreateInstance(hero, 0, 0);
        std::vector<CInstance*> made = {p};
        for (const float x : {8.0f, 16.0f, 24.0f}) made.push_back(Command_CreateInstance(crate, x, 0));
        core_testing::CallByName<core_testing::Result>(c.name, core_testing::ValuesIn(c.args), p);
        EXPECT_EQ(p->x, 0.0f) << c.name;
        // Numbered by their place in made, as ids go on from case to case.
        std::vector<int32_t> order;
        for (const int32_t n : Listed("collision_rectangle_list", {0, 0, 40, 31, -3, 0, 0, static_cast<double>(list), 0},
                                           p)) {
            CInstance* found = Instance_FindById(n + 100000);
            order.push_back(static_cast<int32_t>(std::find(made.begin(), made.end(), found) - made.begin()) + 1);
        }
        EXPECT_EQ(order, c.order) << c.name;
        for (CInstance* i : made) Command_Destroy(i);
        Room_RemoveMarkedInstances(CurrentRoom);
    }
}

// Seven crates 40 px apart split into leaves [1, 2, 3, 4] and [5, 6, 7]. Crate 2 moved one pixel leaves its leaf
// (4 takes its place) and, its box still within the leaf's cover, is added to it again: [1, 4, 3, 2].
TEST_F(FilingOrder, ACrateMovedOnePixelComesLastInItsLeaf) {
    std::vector<CInstance*> crates;
    for (int32_t i = 0; i < 7; ++i) crates.push_back(Command_CreateInstance(crate, 40.0f * i, 0));
    const auto row = [&] {
        return Listed("collision_rectangle_list",
                      {0, 0, 300, 31, static_cast<double>(crate), 0, 0, static_cast<double>(list), 0}, crates[0]);
    };
    EXPECT_EQ(row(), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7}));
    CInstance_SetPosition(crates[1], 41, 0);
    EXPECT_EQ(row(), (std::vector<int32_t>{1, 4, 3, 2, 5, 6, 7}));
    crates[2]->flags |= INSTANCE_BBOX_STALE;
    CollisionTree_MarkDirty(crates[2]);
    EXPECT_EQ(row(), (std::vector<int32_t>{1, 4, 3, 2, 5, 6, 7})) << "a box computed again unchanged stays filed";
}

}  // namespace collision_tree_test
