// The instance queries in both modes (spatial index on and off) and their built-ins: what is found, what is
// skipped, the order of ties and the answers when nothing is found.
#include "collision/instance_queries.h"

#include <gtest/gtest.h>

#include "collision/testing/collision_world.h"
#include "collision/testing/orphaned_skeletons.h"
#include "collision/testing/skeleton_event_calls.h"
#include "core/testing/builtin_calls.h"
#include "ds/ds_list.h"
#include "motion/instance_motion.h"
#include "shell/builtins_registration.h"
#include "world/instance_builtins.h"
#include "world/instance_lifecycle.h"

namespace instance_queries_test {

using core_testing::Arg;

class InstanceQueries : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        core_testing::RegisterOnce("instance_nearest", Function_Game_Register);
        box = world.AddObject(kBox32, false);
        wall = world.AddObject(kBox32, true);
        child = world.World().AddObject(box);
        Object_Find(child)->spriteIndex = kBox32;
        world.World().Link();
    }

    double Real(const char* name, std::initializer_list<Arg> args, CInstance* self) {
        core_testing::Result r = core_testing::Call(name, args, self);
        EXPECT_EQ(r.v.kind, VALUE_REAL) << name;
        return r.v.real;
    }

    CollisionWorld world{{}, GetParam()};
    int32_t box = -1, wall = -1, child = -1;
};

TEST_P(InstanceQueries, CollisionRectangleSkipsTheCallerOnlyWithNotMe) {
    CInstance* a = Command_CreateInstance(box, 0, 0);
    CInstance* b = Command_CreateInstance(box, 20, 0);
    const double aId = a->id, bId = b->id;
    EXPECT_EQ(Real("collision_rectangle", {0, 0, 10, 10, aId, 0, 1}, a), -4) << "not-me and own id";
    EXPECT_EQ(Real("collision_rectangle", {0, 0, 10, 10, aId, 0, 0}, a), aId);
    EXPECT_EQ(Real("collision_rectangle", {10, 0, 25, 10, -3, 0, 1}, a), bId) << "another overlapping instance";
    EXPECT_EQ(Real("collision_rectangle", {100, 100, 110, 110, -3, 0, 0}, a), -4);
    EXPECT_EQ(Real("collision_rectangle", {0, 0, 10, 10, -1, 0, 0}, a), -4) << "self names nothing here";
    EXPECT_EQ(Real("collision_rectangle", {0, 0, 10, 10, 999, 0, 0}, a), -4) << "no such object";
}

// The instance moves a few pixels at a time: each query sees its box where it is now.
TEST_P(InstanceQueries, QueriesFollowAnInstanceMovingAFewPixelsAStep) {
    CInstance* self = Command_CreateInstance(wall, 500, 500);
    CInstance* b = Command_CreateInstance(box, 40, 0);
    const double bId = b->id;
    for (int step = 1; step <= 12; ++step) {
        CInstance_SetPosition(b, 40.0f + 3.0f * step, static_cast<float>(-step));
        const double right = 40 + 3 * step + 31, bottom = 31 - step;
        EXPECT_EQ(Real("collision_rectangle", {right, bottom, right + 2, bottom + 2, -3, 0, 0}, self), bId)
            << "step " << step;
        EXPECT_EQ(Real("collision_rectangle", {right + 1, 0, right + 3, 10, -3, 0, 0}, self), -4) << "step " << step;
        EXPECT_EQ(Real("collision_point", {right - 32, 5, -3, 0, 0}, self), -4) << "step " << step;
        EXPECT_EQ(Real("place_meeting", {right + 1, bottom - 31, box}, self), 0) << "step " << step;
        EXPECT_EQ(Real("place_meeting", {right - 31, bottom - 31, box}, self), 1) << "step " << step;
    }
}

TEST_P(InstanceQueries, ObjectTargetsFindChildren) {
    CInstance* self = Command_CreateInstance(wall, 300, 300);
    CInstance* kid = Command_CreateInstance(child, 50, 50);
    EXPECT_EQ(Real("collision_point", {60, 60, box, 0, 0}, self), kid->id);
    EXPECT_EQ(Real("collision_rectangle", {40, 40, 45, 45, -3, 0, 0}, self), -4);
    EXPECT_EQ(Real("collision_line", {0, 60, 100, 60, box, 0, 0}, self), kid->id);
    EXPECT_EQ(Real("collision_circle", {60, 60, 4, box, 0, 0}, self), kid->id);
    EXPECT_EQ(Real("instance_position", {60, 60, box}, self), kid->id);
}

TEST_P(InstanceQueries, InstancePlaceNeverFindsTheCaller) {
    CInstance* a = Command_CreateInstance(box, 0, 0);
    EXPECT_EQ(Real("instance_place", {0, 0, -3}, a), -4);
    CInstance* b = Command_CreateInstance(box, 40, 0);
    EXPECT_EQ(Real("instance_place", {20, 0, -3}, a), b->id);
    EXPECT_EQ(Real("place_meeting", {20, 0, box}, a), 1);
    EXPECT_EQ(Real("place_meeting", {20, 0, -4}, a), 0);
    EXPECT_EQ(Real("place_empty", {20, 0}, a), 0);
    EXPECT_EQ(Real("place_empty", {20, 0, wall}, a), 1) << "three arguments test that object only";
    EXPECT_EQ(Real("place_free", {20, 0}, a), 1) << "b is not solid";
    EXPECT_EQ(a->x, 0.0f) << "the caller is put back";
    CInstance_FreshBox(a);
    EXPECT_EQ(a->bboxRight, 31);
}

TEST_P(InstanceQueries, PlaceFreeSeesOnlySolids) {
    CInstance* a = Command_CreateInstance(box, 0, 0);
    Command_CreateInstance(wall, 100, 0);
    EXPECT_EQ(Real("place_free", {80, 0}, a), 0);
    EXPECT_EQ(Real("place_free", {60, 0}, a), 1);
}

TEST_P(InstanceQueries, ListFormsAppendEveryMatchNearestFirstWhenOrdered) {
    CInstance* self = Command_CreateInstance(wall, 500, 500);
    CInstance* far = Command_CreateInstance(box, -30, 0);
    CInstance* near = Command_CreateInstance(box, 0, 0);
    const int32_t handle = dsLists.Add(new CDS_List());
    // Measured from the rectangle's centre (6, 5) to the positions, not to the boxes.
    EXPECT_EQ(Real("collision_rectangle_list", {0, 0, 12, 10, box, 0, 0, handle, 1}, self), 2);
    EXPECT_EQ(Real("instance_place_list", {500, 500, -3, handle, 0}, self), 0);
    const CDS_List* list = DsList_FromIndex(handle);
    ASSERT_EQ(list->Size(), 2);
    EXPECT_EQ(list->GetItem(0)->real, near->id);
    EXPECT_EQ(list->GetItem(1)->real, far->id);
    delete dsLists.slots[handle];
    dsLists.slots[handle] = nullptr;
}

TEST_P(InstanceQueries, NearestTiesGoToTheEarlierInstance) {
    CInstance* first = Command_CreateInstance(box, 10, 0);
    CInstance* second = Command_CreateInstance(box, -10, 0);
    EXPECT_EQ(Real("instance_nearest", {0, 0, box}, first), first->id);
    EXPECT_EQ(Real("instance_furthest", {0, 0, box}, first), first->id);
    EXPECT_EQ(Real("instance_nearest", {-8, 0, -3}, first), second->id);
    EXPECT_EQ(Real("instance_nearest", {0, 0, first->id}, first), -4) << "an id finds nothing";
    EXPECT_EQ(Real("instance_nearest", {0, 0, wall}, first), -4);
}

TEST_P(InstanceQueries, DeactivatedAndMarkedInstancesAreNotFound) {
    CInstance* a = Command_CreateInstance(box, 0, 0);
    CInstance* b = Command_CreateInstance(box, 0, 0);
    Instance_SetActivation(b, false);
    EXPECT_EQ(Real("collision_point", {5, 5, -3, 0, 0}, a), a->id);
    EXPECT_EQ(Instance_Number(box), 1);
    Command_Destroy(a);
    EXPECT_EQ(Real("collision_point", {5, 5, -3, 0, 0}, a), -4);
    EXPECT_EQ(Instance_Number(-3), 0);
    Instance_SetActivation(b, true);
    EXPECT_EQ(Real("collision_rectangle", {0, 0, 5, 5, box, 0, 0}, a), b->id) << "active again at once";
}

TEST_P(InstanceQueries, DistanceToObjectMeasuresBoxGaps) {
    CInstance* self = Command_CreateInstance(box, 0, 0);
    EXPECT_EQ(Real("distance_to_object", {wall}, self), 1000000) << "no instances";
    EXPECT_EQ(Real("distance_to_object", {box}, self), 1000000) << "only self";
    Command_CreateInstance(wall, 34, 35);
    EXPECT_EQ(Real("distance_to_object", {wall}, self), 5);
    EXPECT_EQ(Real("distance_to_point", {10, 10}, self), 0);
    EXPECT_EQ(Real("distance_to_point", {34, 35}, self), 5);
    // Boxes at opposite ends of 32 bits, 2^32 apart on each axis: farther than the answer for none.
    CInstance* corner = Command_CreateInstance(box, 2147483000, 2147483000);
    Command_CreateInstance(wall, -2147483000, -2147483000);
    EXPECT_EQ(Real("distance_to_object", {wall}, corner), 1000000);
}

INSTANTIATE_TEST_SUITE_P(IndexOnAndOff, InstanceQueries, testing::Bool());

// distance_to_object refreshes the box of each skeleton it measures. When the first one's event takes the children
// from the parent, the query still measures every instance the parent named when it began.
TEST(DistanceToObject, AnAnimationEventChangingAParentLeavesTheQueryWithTheInstancesItNamed) {
    core_testing::RegisterOnce("instance_nearest", Function_Game_Register);
    CollisionWorld world{OrphanedSkeletons::kFunctions, false};
    const int32_t box = world.AddObject(kBox32, false);
    const OrphanedSkeletons skeletons(world);
    CInstance* self = Command_CreateInstance(box, 0, 0);
    Command_CreateInstance(skeletons.child, 200, 10);
    Command_CreateInstance(skeletons.child, 80, 10);  // its box spans 70..90: 39 past self's right edge at 31
    Command_CreateInstance(skeletons.child, 300, 10);

    skeletons.OrphanOnNextUpdate();
    EXPECT_EQ(core_testing::Call("distance_to_object", {skeletons.parent}, self).v.real, 39);
    EXPECT_TRUE(OrphanedSkeletons::Orphaned());
    EXPECT_EQ(core_testing::Call("distance_to_object", {skeletons.parent}, self).v.real, 1000000) << "no children";
}

// collision_point over a parent tests its skeleton children one by one, with the index and without. When the first
// one's event takes the children from the parent, the query still tests every instance the parent named when it
// began.
TEST(CollisionPoint, AnAnimationEventChangingAParentLeavesTheQueryWithTheInstancesItNamed) {
    core_testing::RegisterOnce("collision_point", Function_Game_Register);
    for (const bool index : {false, true}) {
        CollisionWorld world{OrphanedSkeletons::kFunctions, index};
        const int32_t box = world.AddObject(kBox32, false);
        const OrphanedSkeletons skeletons(world);
        CInstance* self = Command_CreateInstance(box, 500, 500);
        std::vector<CInstance*> children;
        for (const float x : {200.0f, 80.0f, 300.0f}) children.push_back(Command_CreateInstance(skeletons.child, x, 10));
        CInstance* hit = children[1];  // its box spans 71..91 once moved
        // Moved, their boxes are stale, and filing or testing them poses their skeletons.
        for (CInstance* child : children) CInstance_SetPosition(child, child->x + 1, child->y);

        skeletons.OrphanOnNextUpdate();
        EXPECT_EQ(core_testing::Call("collision_point", {85, 15, skeletons.parent, 0, 0}, self).v.real, hit->id)
            << index;
        EXPECT_TRUE(OrphanedSkeletons::Orphaned()) << index;
        EXPECT_EQ(core_testing::Call("collision_point", {85, 15, skeletons.parent, 0, 0}, self).v.real, -4)
            << "no children, index " << index;
    }
}

// instance_place with the index tries the caller's box where it asks without filing it there, and puts the box back
// after. A skeleton's animation event in the query doubles the caller's width meanwhile: its box is the new one.
TEST(InstancePlace, ACallerWhoseShapeAnEventOfTheQueryChangesKeepsItsNewBox) {
    core_testing::RegisterOnce("instance_place", Function_Game_Register);
    CollisionWorld world{SkeletonEventCalls::kFunctions, true};
    const int32_t box = world.AddObject(kBox32, false);
    SkeletonEventCalls calls(world, 100, 20, 140, 20);
    CInstance* self = Command_CreateInstance(box, 0, 0);
    double found = 0;
    EXPECT_TRUE(calls.Step(
        SkeletonEventCalls::kAnimationEvent, 0, [&] { CInstance_SetImageXScale(self, 2); },
        [&](CInstance*) { found = core_testing::Call("instance_place", {80, 0, -3}, self).v.real; }));
    EXPECT_EQ(found, calls.first->id);
    CInstance_FreshBox(self);
    EXPECT_EQ(self->bboxRight, 63);
}

// A query over every instance tests those there when it began, with the index and without: an instance made by an
// animation event of its first test, inside the rectangle, is not listed.
TEST(CollisionRectangle, AnInstanceMadeByAnEventOfTheQueryIsNotTested) {
    core_testing::RegisterOnce("collision_rectangle_list", Function_Game_Register);
    for (const bool index : {false, true}) {
        CollisionWorld world{SkeletonEventCalls::kFunctions, index};
        const int32_t box = world.AddObject(kBox32, false);
        SkeletonEventCalls calls(world, 20, 20, 60, 20);
        const int32_t handle = dsLists.Add(new CDS_List());
        const auto list = static_cast<double>(handle);
        CInstance* made = nullptr;
        double found = 0;
        EXPECT_TRUE(calls.Step(
            SkeletonEventCalls::kAnimationEvent, 0, [&] { made = Command_CreateInstance(box, 40, 0); },
            [&](CInstance* self) {
                found = core_testing::Call("collision_rectangle_list", {0, 0, 100, 40, -3, 0, 0, list, 0}, self).v.real;
            }));
        EXPECT_EQ(found, 2) << "index " << index;
        ASSERT_NE(made, nullptr);
        const CDS_List* listed = DsList_FromIndex(handle);
        for (int32_t n = 0; n < listed->Size(); ++n) EXPECT_NE(listed->GetItem(n)->real, made->id) << index;
        delete dsLists.slots[handle];
        dsLists.slots[handle] = nullptr;
    }
}

// A dancer drawn by a skeleton and three rocks fill one leaf in that order. A step event lists what a rectangle over
// them all meets; the dancer's test poses it, and its animation update event moves the first rock a pixel, so that
// the rock's test computes its box anew. Each is answered once, where it stands, in the order the leaf holds them.
std::vector<CInstance*> g_rocks;
bool g_nudgeArmed = false;
std::vector<CInstance*> g_listed;

void NudgeFirstRock(CInstance*, CInstance*) {
    if (!g_nudgeArmed) return;
    g_nudgeArmed = false;
    CInstance_SetPosition(g_rocks[0], g_rocks[0]->x + 1, g_rocks[0]->y);
}

void ListEverything(CInstance* self, CInstance*) {
    g_listed.clear();
    Command_CollisionRectangle(self, -50, -50, 200, 200, QUERY_ALL, false, true, &g_listed);
}

const CompiledFunction kDancerFunctions[] = {{"nudge_first_rock", NudgeFirstRock, nullptr},
                                             {"list_everything", ListEverything, nullptr}};

TEST(IndexSearch, GameCodeRunByATestChangesNoFilingUnderTheSearch) {
    CollisionWorld world{kDancerFunctions, true};
    const int32_t dancer = world.AddObject(kSkeletonArm, true);
    const int32_t rock = world.AddObject(kBox32, true);
    const int32_t controller = world.World().AddObject();
    world.World().AddEvent(dancer, EVENT_OTHER, 58, 0);
    world.World().AddEvent(controller, EVENT_STEP, 0, 1);
    world.World().Link();
    g_nudgeArmed = false;
    CInstance* d = Command_CreateInstance(dancer, 20, 60);
    g_rocks.clear();
    for (const float x : {0.0f, 40.0f, 80.0f}) g_rocks.push_back(Command_CreateInstance(rock, x, 0));
    CInstance* self = Command_CreateInstance(controller, 500, 500);
    CollisionTree_FlushDirty();
    g_nudgeArmed = true;
    Perform_Event(self, self, EVENT_STEP, 0);
    EXPECT_FALSE(g_nudgeArmed) << "the dancer's test posed it";
    // By number: the dancer 1, the rocks 2 to 4.
    std::vector<int32_t> numbers;
    for (const CInstance* found : g_listed) numbers.push_back(found->id - d->id + 1);
    EXPECT_EQ(numbers, (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(g_rocks[0]->bboxLeft, 1);
}

TEST(GeometryBuiltins, AnswerAsTheRulesSay) {
    struct Case {
        const char* name;
        std::vector<double> args;
        double expected;
    };
    const Case cases[] = {
        {"point_in_triangle", {5, 5, 0, 0, 10, 0, 0, 10}, 0},
        {"point_in_triangle", {0, 0, 0, 0, 10, 0, 0, 10}, 1},
        {"point_in_triangle", {2, 2, 0, 0, 10, 0, 0, 10}, 1},
        {"point_in_triangle", {1, 1, 0, 0, 5, 5, 10, 10}, 0},
        {"point_in_rectangle", {10, 10, 0, 0, 10, 10}, 1},
        {"point_in_rectangle", {5, 5, 10, 10, 0, 0}, 0},
        {"point_in_circle", {3, 4, 0, 0, 5}, 1},
        {"rectangle_in_rectangle", {0, 0, 10, 10, 10, 0, 20, 10}, 2},
        {"rectangle_in_rectangle", {12, 2, 14, 4, 20, 10, 10, 0}, 1},
        {"rectangle_in_rectangle", {0, 0, 5, 5, 6, 6, 9, 9}, 0},
        {"rectangle_in_circle", {-1, -1, 1, 1, 0, 0, 5}, 1},
        {"rectangle_in_circle", {0, 0, 10, 10, 0, 0, 5}, 2},
        {"rectangle_in_circle", {10, 10, 20, 20, 0, 0, 5}, 0},
        {"rectangle_in_triangle", {1, 1, 2, 2, 0, 0, 10, 0, 0, 10}, 1},
        {"rectangle_in_triangle", {-5, -5, 20, 20, 0, 0, 10, 0, 0, 10}, 2},
        {"rectangle_in_triangle", {8, 8, 9, 9, 0, 0, 10, 0, 0, 10}, 0},
    };
    core_testing::RegisterOnce("instance_nearest", Function_Game_Register);
    for (const Case& c : cases) {
        std::vector<TaggedValue> values(c.args.size());
        std::vector<TaggedValue*> pointers;
        for (size_t n = 0; n < c.args.size(); ++n) {
            Value_InitReal(&values[n], c.args[n]);
            pointers.push_back(&values[n]);
        }
        EXPECT_EQ(core_testing::CallValues(c.name, pointers).v.real, c.expected) << c.name << " case " << c.args[0];
    }
}

}  // namespace instance_queries_test
