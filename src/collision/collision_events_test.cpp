// The collision-event pass in both modes: which pairs get their events, how often, in what order, and how solid
// instances are put back.
#include "collision/collision_events.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "collision/testing/collision_world.h"
#include "core/instance.h"
#include "core/profiler_link.h"
#include "core/testing/builtin_calls.h"
#include "motion/instance_motion.h"
#include "world/instance_lifecycle.h"
#include "world/room_list.h"
#include "world/world_builtins.h"

namespace collision_events_test {

std::vector<std::string> g_log;
bool g_bounce = false;

std::string Name(const CInstance* instance) { return std::to_string(instance->id - 100000); }

void Collide(CInstance* self, CInstance* other) {
    g_log.push_back(Name(self) + " hits " + Name(other) + " at " + std::to_string(static_cast<int>(self->x)));
    if (g_bounce) CInstance_SetHspeed(self, -self->hspeed);
}

// The collision event that, the first time it runs, gives object g_adopted the parent g_adopter: the objects' event
// lists are built again.
int32_t g_adopted = -1, g_adopter = -1;
void CollideAndAdopt(CInstance* self, CInstance* other) {
    Collide(self, other);
    if (g_adopted < 0) return;
    core_testing::Call("object_set_parent", {g_adopted, g_adopter});
    g_adopted = -1;
}

enum Function { kCollide, kCollideAndAdopt };
const CompiledFunction kFunctions[] = {{"collide", Collide, nullptr}, {"collide_and_adopt", CollideAndAdopt, nullptr}};

class CollisionEvents : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        g_log.clear();
        g_bounce = false;
    }
    bool IndexMode() const { return GetParam(); }

    CollisionWorld world{kFunctions, GetParam()};
};

TEST_P(CollisionEvents, SolidMoversArePutBackBeforeTheEventsAndAgainWhenStillOverlapping) {
    const int32_t ball = world.AddObject(kBox32, true);
    world.World().AddEvent(ball, EVENT_COLLISION, ball, 0);
    world.World().Link();
    CInstance* a = Command_CreateInstance(ball, 0, 0);
    CInstance* b = Command_CreateInstance(ball, 50, 0);
    CInstance_SetHspeed(a, 10);
    CInstance_SetHspeed(b, -10);
    CollisionWorld::Step();
    // Both events see the positions before the step, and the pair, still overlapping after moving on, ends there.
    // The index searches for the latest mover first.
    const std::vector<std::string> listOrder = {"1 hits 2 at 0", "2 hits 1 at 50"};
    const std::vector<std::string> indexOrder = {"2 hits 1 at 50", "1 hits 2 at 0"};
    EXPECT_EQ(g_log, IndexMode() ? indexOrder : listOrder);
    EXPECT_EQ(a->x, 0.0f);
    EXPECT_EQ(b->x, 50.0f);
}

TEST_P(CollisionEvents, SolidMoversThatTurnRoundMoveOnAfterTheEvents) {
    const int32_t ball = world.AddObject(kBox32, true);
    world.World().AddEvent(ball, EVENT_COLLISION, ball, 0);
    world.World().Link();
    CInstance* a = Command_CreateInstance(ball, 0, 0);
    CInstance* b = Command_CreateInstance(ball, 50, 0);
    CInstance_SetHspeed(a, 10);
    CInstance_SetHspeed(b, -10);
    g_bounce = true;
    CollisionWorld::Step();
    EXPECT_EQ(a->x, -10.0f);
    EXPECT_EQ(b->x, 60.0f);
}

TEST_P(CollisionEvents, SameObjectPairsGetOneEventEachWithTheIndexAndTwoWithout) {
    const int32_t bug = world.AddObject(kBox32, false);
    world.World().AddEvent(bug, EVENT_COLLISION, bug, 0);
    world.World().Link();
    CInstance* a = Command_CreateInstance(bug, 0, 0);
    CInstance* b = Command_CreateInstance(bug, 10, 0);
    CInstance_SetHspeed(a, 1);
    CInstance_SetHspeed(b, 1);
    CollisionWorld::Step();
    const std::vector<std::string> once = {"2 hits 1 at 11", "1 hits 2 at 1"};
    const std::vector<std::string> twice = {"1 hits 2 at 1", "2 hits 1 at 11", "2 hits 1 at 11", "1 hits 2 at 1"};
    EXPECT_EQ(g_log, IndexMode() ? once : twice);
}

TEST_P(CollisionEvents, AnInstanceStandingStillIsFoundByTheMover) {
    const int32_t mover = world.AddObject(kBox32, false);
    const int32_t post = world.AddObject(kBox32, false);
    world.World().AddEvent(post, EVENT_COLLISION, mover, 0);
    world.World().Link();
    Command_CreateInstance(post, 40, 0);
    CInstance* m = Command_CreateInstance(mover, 0, 0);
    CollisionWorld::Step();  // both just entered the room
    g_log.clear();
    CInstance_SetHspeed(m, 10);
    CollisionWorld::Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"1 hits 2 at 40"}));
}

TEST_P(CollisionEvents, DeactivatedAndMarkedInstancesTakeNoPart) {
    const int32_t bug = world.AddObject(kBox32, false);
    world.World().AddEvent(bug, EVENT_COLLISION, bug, 0);
    world.World().Link();
    CInstance* a = Command_CreateInstance(bug, 0, 0);
    CInstance* b = Command_CreateInstance(bug, 10, 0);
    CInstance* c = Command_CreateInstance(bug, 20, 0);
    b->flags |= INSTANCE_DEACTIVATED;
    c->flags |= INSTANCE_MARKED;
    CInstance_SetHspeed(a, 1);
    CollisionWorld::Step();
    EXPECT_TRUE(g_log.empty());
}

// The profiler's markers as the pass opens them: a section by its name, any other marker as "marker", and "end"
// where one closes.
std::vector<std::string> g_markers;

void PushMarker(uint32_t category, uint32_t name) {
    const char* sections[] = {"HandleCollision", "CollisionInstance", "ComputeBoundingBox"};
    g_markers.push_back(category == kProfileSection && name < std::size(sections) ? sections[name] : "marker");
}
void PopMarker() { g_markers.push_back("end"); }

TEST_P(CollisionEvents, ThePassAndItsTestsAndBoxesAreProfilerSections) {
    const int32_t bug = world.AddObject(kBox32, false);
    world.World().AddEvent(bug, EVENT_COLLISION, bug, 0);
    world.World().Link();
    CInstance* a = Command_CreateInstance(bug, 0, 0);
    Command_CreateInstance(bug, 10, 0);
    CInstance_SetHspeed(a, 1);
    g_markers.clear();
    Profiler_SetHooks(PushMarker, PopMarker);
    CollisionWorld::Step();
    EXPECT_TRUE(g_markers.empty()) << "the profiler is off";
    Profiler_SetOn(true);
    CollisionWorld::Step();
    Profiler_SetOn(false);
    Profiler_SetHooks(nullptr, nullptr);
    ASSERT_FALSE(g_markers.empty());
    EXPECT_EQ(g_markers.front(), "HandleCollision");
    int32_t open = 0;
    for (size_t i = 0; i < g_markers.size(); ++i) {
        open += g_markers[i] == "end" ? -1 : 1;
        EXPECT_EQ(open == 0, i + 1 == g_markers.size()) << "the pass holds every other marker: " << i;
    }
    EXPECT_NE(std::count(g_markers.begin(), g_markers.end(), "CollisionInstance"), 0);
    EXPECT_NE(std::count(g_markers.begin(), g_markers.end(), "ComputeBoundingBox"), 0);
    EXPECT_EQ(g_log.size(), IndexMode() ? 4u : 8u) << "the events ran as they do unmeasured";
}

INSTANTIATE_TEST_SUITE_P(Modes, CollisionEvents, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Index" : "List"; });

// List mode only: a collision event that changes a parent rebuilds the pair list the pass walks (the pass had its
// entries freed under it). The pass delivers the pairs listed when it began; the pair the change made, of the adopted
// object and the wall, waits for the next pass.
TEST(CollisionPairList, APairListRebuiltByACollisionEventLeavesThePassWithThePairsItBegan) {
    core_testing::RegisterOnce("object_set_parent", [] { Function_AddGroup(ObjectBuiltins()); });
    CollisionWorld world{kFunctions, false};
    const int32_t ball = world.AddObject(kBox32, false);
    const int32_t wall = world.AddObject(kBox32, false);
    const int32_t base = world.AddObject(-1, false);
    const int32_t late = world.AddObject(kBox32, false);
    world.World().AddEvent(ball, EVENT_COLLISION, wall, kCollideAndAdopt);
    world.World().AddEvent(base, EVENT_COLLISION, wall, kCollide);
    world.World().Link();
    Command_CreateInstance(ball, 0, 0);
    Command_CreateInstance(ball, 8, 0);
    Command_CreateInstance(wall, 16, 0);
    Command_CreateInstance(late, 24, 0);
    g_log.clear();
    g_adopted = late;
    g_adopter = base;

    CollisionWorld::Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"1 hits 3 at 0", "2 hits 3 at 8"}));
    EXPECT_EQ(g_adopted, -1) << "the parent changed";
    g_log.clear();
    CollisionWorld::Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"1 hits 3 at 0", "2 hits 3 at 8", "4 hits 3 at 24"}));
}

// Index mode only: the index's membership follows creation, movement and destruction.
TEST(CollisionIndex, InstancesAreFiledWhileTheyCanCollide) {
    CollisionWorld world{kFunctions, true};
    const int32_t bug = world.AddObject(kBox32, false);
    const int32_t rock = world.AddObject(kBox32, true);
    const int32_t cloud = world.AddObject(kBox32, false);
    world.World().AddEvent(bug, EVENT_COLLISION, rock, 0);
    world.World().Link();
    CInstance* b = Command_CreateInstance(bug, 0, 0);
    CInstance* r = Command_CreateInstance(rock, 100, 0);
    CInstance* c = Command_CreateInstance(cloud, 200, 0);
    EXPECT_NE(b->flags & INSTANCE_IN_COLLISION_TREE, 0u);
    EXPECT_NE(r->flags & INSTANCE_IN_COLLISION_TREE, 0u) << "solid";
    EXPECT_EQ(c->flags & INSTANCE_IN_COLLISION_TREE, 0u) << "neither solid nor in a collision event";

    int32_t hits = 0;
    const auto count = [&](RTreeRect rect) {
        hits = 0;
        CollisionTree_FlushDirty();
        CollisionTree_Get()->Search(rect, hits, [](CInstance*) { return true; });
        return hits;
    };
    CInstance_SetPosition(b, 500, 500);
    EXPECT_EQ(count({0, 0, 31, 31}), 0) << "re-filed under its new box";
    EXPECT_EQ(count({500, 500, 500, 500}), 1);
    Command_Destroy(b);
    Room_RemoveMarkedInstances(&world.World().Room());
    EXPECT_EQ(count({500, 500, 500, 500}), 0) << "destroyed instances leave the index";
}

TEST(CollisionIndex, PositionsBeyondTheCoordinateRangeAreFiledWithoutFault) {
    CollisionWorld world{kFunctions, true};
    const int32_t rock = world.AddObject(kBox32, true);
    world.World().AddEvent(rock, EVENT_COLLISION, rock, 0);
    world.World().Link();
    for (int i = 0; i < 10; ++i) Command_CreateInstance(rock, static_cast<float>(i * 40), 0);
    CInstance* far = Command_CreateInstance(rock, 0, 0);
    for (float x : {1e12f, -1e12f, std::nanf(""), 2147483520.0f}) {
        CInstance_SetPosition(far, x, x);
        CollisionEvents_Run();
    }
    EXPECT_NE(far->flags & INSTANCE_IN_COLLISION_TREE, 0u);
}

TEST(CollisionIndex, ManyDeletionsRebuildTheIndex) {
    CollisionWorld world{kFunctions, true};
    const int32_t rock = world.AddObject(kBox32, true);
    world.World().Link();
    std::vector<CInstance*> rocks;
    for (int i = 0; i < 300; ++i) rocks.push_back(Command_CreateInstance(rock, static_cast<float>(i * 40), 0));
    for (int i = 0; i < 260; ++i) Command_Destroy(rocks[static_cast<size_t>(i)]);
    Room_RemoveMarkedInstances(&world.World().Room());
    int32_t hits = 0;
    CollisionTree_Get()->Search({-100000, -100000, 100000, 100000}, hits, [](CInstance*) { return true; });
    EXPECT_EQ(hits, 40);
    EXPECT_NE(rocks.back()->flags & INSTANCE_IN_COLLISION_TREE, 0u);
}

// A dancer drawn by a skeleton poses whenever its box is computed, and its animation update event does what the test
// asks, the first time: the pass's flush computes the box of the moved dancer, so that is done while the pass runs.
// A bug and a rock stand overlapping by the others, still since the first step: the bug's pair is found as a pair
// still meeting, after the movers'.
enum class DancerDoes { Nothing, MakeRooms, MakeIndexAnew };
DancerDoes g_dancerDoes = DancerDoes::Nothing;

void DancerUpdate(CInstance*, CInstance*) {
    switch (std::exchange(g_dancerDoes, DancerDoes::Nothing)) {
        case DancerDoes::Nothing:
            break;
        case DancerDoes::MakeRooms:
            Room_Duplicate(Room_Add());
            break;
        case DancerDoes::MakeIndexAnew:
            CollisionTree_Rebuild(false);
            break;
    }
}

const CompiledFunction kDancerFunctions[] = {{"collide", Collide, nullptr}, {"dancer_update", DancerUpdate, nullptr}};

std::vector<std::string> PassWithDancer(DancerDoes does) {
    g_log.clear();
    Room_Init();
    CollisionWorld world{kDancerFunctions, true};
    const int32_t bug = world.AddObject(kBox32, false);
    const int32_t rock = world.AddObject(kBox32, false);
    const int32_t dancer = world.AddObject(kSkeletonArm, false);
    world.World().AddEvent(bug, EVENT_COLLISION, rock, 0);
    world.World().AddEvent(dancer, EVENT_COLLISION, bug, 0);
    world.World().AddEvent(dancer, EVENT_OTHER, 58, 1);
    world.World().Link();
    CInstance* b = Command_CreateInstance(bug, 0, 0);
    Command_CreateInstance(rock, 40, 0);
    CInstance* d = Command_CreateInstance(dancer, 30, 16);
    Command_CreateInstance(bug, 200, 0);
    Command_CreateInstance(rock, 210, 0);
    CollisionWorld::Step();  // all just entered the room
    g_log.clear();
    CInstance_SetHspeed(b, 10);
    CInstance_SetHspeed(d, 1);
    g_dancerDoes = does;
    CollisionWorld::Step();
    EXPECT_EQ(g_dancerDoes, DancerDoes::Nothing) << "the dancer's update ran";
    EXPECT_EQ(Room_Number(), does == DancerDoes::MakeRooms ? 2 : 0);
    Room_Init();
    return g_log;
}

TEST(CollisionIndex, RoomsMadeDuringThePassLeaveItsIndexAndPairsAlone) {
    const std::vector<std::string> without = PassWithDancer(DancerDoes::Nothing);
    EXPECT_EQ(without, (std::vector<std::string>{"3 hits 1 at 31", "1 hits 2 at 10", "4 hits 5 at 200"}));
    EXPECT_EQ(PassWithDancer(DancerDoes::MakeRooms), without);
}

// Game code in the flush may also make the running room's index anew, as a room's start or many deletions at once
// do: the pass searches the index then standing, in which every instance was filed again, as if moved. It finds
// the same pairs, in the order of the instances filed again.
TEST(CollisionIndex, AnIndexMadeAnewDuringThePassIsTheOneSearched) {
    std::vector<std::string> without = PassWithDancer(DancerDoes::Nothing);
    std::vector<std::string> anew = PassWithDancer(DancerDoes::MakeIndexAnew);
    std::sort(without.begin(), without.end());
    std::sort(anew.begin(), anew.end());
    EXPECT_EQ(anew, without);
}

}  // namespace collision_events_test
