// Destroying and changing instances from game code: which instances a call acts on when the events it runs change
// the lists the call walks or make instances.
#include "world/instance_lifecycle.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "collision/testing/skeleton_event_calls.h"
#include "core/testing/builtin_calls.h"
#include "shell/builtins_registration.h"
#include "world/step_events.h"
#include "world/testing/event_world.h"
#include "world/world_builtins.h"

namespace instance_lifecycle_test {

// The objects of the fixture: a parent, a child of it, and a stranger to both.
int32_t g_parent = -1, g_child = -1, g_stranger = -1;
// What the controller's step destroys, and what the first Destroy event to run does besides noting its instance.
int32_t g_target = -1;
void (*g_change)() = nullptr;
std::vector<int32_t> g_destroyed;
CInstance* g_made = nullptr;

void Destroy(CInstance* self, CInstance*) {
    g_destroyed.push_back(self->id);
    if (g_destroyed.size() == 1) g_change();
}
void ControllerStep(CInstance* self, CInstance*) { core_testing::Call("instance_destroy", {g_target}, self); }

void ChildLeavesParent() { core_testing::Call("object_set_parent", {g_child, -1}); }
void StrangerJoinsParent() { core_testing::Call("object_set_parent", {g_stranger, g_parent}); }
void ChildMade() { g_made = Command_CreateInstance(g_child, 0, 0); }

enum Function { kDestroy, kControllerStep };
const CompiledFunction kFunctions[] = {{"destroy", Destroy, nullptr}, {"controller_step", ControllerStep, nullptr}};

struct Case {
    const char* name;
    bool everyInstance;  // the step destroys every instance, else the parent's
    void (*change)();
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class InstanceLifecycle : public testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        core_testing::RegisterOnce("instance_destroy", Function_Game_Register);
        core_testing::RegisterOnce("object_set_parent", [] { Function_AddGroup(ObjectBuiltins()); });
        g_parent = world.AddObject();
        g_child = world.AddObject(g_parent);
        g_stranger = world.AddObject();
        controller = world.AddObject();
        for (const int32_t object : {g_parent, g_child, g_stranger}) world.AddEvent(object, EVENT_DESTROY, 0, kDestroy);
        world.AddEvent(controller, EVENT_STEP, 0, kControllerStep);
        world.Link();
        g_destroyed.clear();
        g_made = nullptr;
        g_target = GetParam().everyInstance ? -3 : g_parent;
        g_change = GetParam().change;
    }

    EventWorld world{kFunctions};
    int32_t controller = -1;
};

// A step event destroys the parent's instances, or every instance, and the first Destroy event to run (a child's)
// changes what the call walks: the child's object leaves the parent (the nodes that hold the children in the
// parent's list go), another object joins it, or a new child is made. The call destroys the instances it named when
// it began, each once, in their order; an instance that joined meanwhile is left alone.
TEST_P(InstanceLifecycle, ADestroyEventChangingTheWalkedListsLeavesTheCallWithTheInstancesItNamed) {
    std::vector<int32_t> named;
    for (int n = 0; n < 3; ++n) named.push_back(Command_CreateInstance(g_child, 0, 0)->id);
    named.push_back(Command_CreateInstance(g_parent, 0, 0)->id);
    CInstance* stranger = Command_CreateInstance(g_stranger, 0, 0);
    if (GetParam().everyInstance) named.push_back(stranger->id);
    Command_CreateInstance(controller, 0, 0);

    HandleStep(0);
    EXPECT_EQ(g_destroyed, named);
    for (const int32_t id : named) EXPECT_NE(Instance_FindById(id)->flags & INSTANCE_MARKED, 0u) << id;
    if (!GetParam().everyInstance) {
        EXPECT_EQ(stranger->flags & INSTANCE_MARKED, 0u);
    }
    if (g_made != nullptr) {
        EXPECT_EQ(g_made->flags & INSTANCE_MARKED, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, InstanceLifecycle,
                         testing::Values(Case{"ChildLeavesParent", false, ChildLeavesParent},
                                         Case{"StrangerJoinsParent", false, StrangerJoinsParent},
                                         Case{"ChildMade", false, ChildMade},
                                         Case{"ChildMadeWhileAllAreDestroyed", true, ChildMade}),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// position_destroy and position_change at a point held by the calling skeleton and a box, with a skeleton and a box
// elsewhere after each, while game code the call runs makes a box there once: the animation event the skeleton's
// point test raises, the Destroy event of the destroyed or changed box, or the Create event of the object the
// instances change into. The call acts on the two instances there when it began; the one made meanwhile keeps its
// object and lives.
enum class PointCall { kDestroy, kChange };
enum class MadeBy { kAnimationEvent, kDestroyEvent, kCreateEvent };

struct PointCase {
    const char* name;
    PointCall call;
    MadeBy madeBy;
};
void PrintTo(const PointCase& c, std::ostream* os) { *os << c.name; }

constexpr float kPointX = 20, kPointY = 20;
int32_t g_box = -1;
CInstance* g_madeAtPoint = nullptr;

void MakeBoxAtPointOnce() {
    if (g_madeAtPoint == nullptr) g_madeAtPoint = Command_CreateInstance(g_box, kPointX - 16, kPointY - 16);
}
void MakeBoxAtPointEvent(CInstance*, CInstance*) { MakeBoxAtPointOnce(); }

// The skeleton fixture's handlers first, in its order, then the one that makes the box.
const CompiledFunction kPointFunctions[] = {SkeletonEventCalls::kFunctions[0], SkeletonEventCalls::kFunctions[1],
                                            SkeletonEventCalls::kFunctions[2],
                                            {"make_box", MakeBoxAtPointEvent, nullptr}};
constexpr int32_t kMakeBox = 3;

class PositionCall : public testing::TestWithParam<PointCase> {};

TEST_P(PositionCall, AnInstanceMadeAtThePointDuringTheCallIsLeftAlone) {
    const PointCase& c = GetParam();
    CollisionWorld world{kPointFunctions, false};
    g_box = world.AddObject(kBox32, false);
    const int32_t into = world.AddObject(kBox32, false);
    if (c.madeBy == MadeBy::kDestroyEvent) world.World().AddEvent(g_box, EVENT_DESTROY, 0, kMakeBox);
    if (c.madeBy == MadeBy::kCreateEvent) world.World().AddEvent(into, EVENT_CREATE, 0, kMakeBox);
    SkeletonEventCalls calls(world, kPointX, kPointY, kPointX + 60, kPointY);
    CInstance* box = Command_CreateInstance(g_box, kPointX - 16, kPointY - 16);
    CInstance* away = Command_CreateInstance(g_box, kPointX + 200, kPointY);
    g_madeAtPoint = nullptr;

    const bool ran = calls.Step(SkeletonEventCalls::kAnimationEvent, 0,
                                c.madeBy == MadeBy::kAnimationEvent ? std::function<void()>(MakeBoxAtPointOnce)
                                                                    : std::function<void()>(),
                                [&](CInstance*) {
                                    if (c.call == PointCall::kDestroy) {
                                        Command_PositionDestroy(kPointX, kPointY);
                                    } else {
                                        Command_PositionChange(kPointX, kPointY, into, true);
                                    }
                                });
    if (c.madeBy == MadeBy::kAnimationEvent) {
        EXPECT_TRUE(ran);
    }
    ASSERT_NE(g_madeAtPoint, nullptr);
    for (CInstance* named : {calls.first, box}) {
        if (c.call == PointCall::kDestroy) {
            EXPECT_NE(named->flags & INSTANCE_MARKED, 0u) << named->id;
        } else {
            EXPECT_EQ(named->objectIndex, into) << named->id;
        }
    }
    for (CInstance* left : {calls.second, away, g_madeAtPoint}) {
        EXPECT_NE(left->objectIndex, into) << left->id;
        EXPECT_EQ(left->flags & INSTANCE_MARKED, 0u) << left->id;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Makers, PositionCall,
    testing::Values(PointCase{"DestroyWhileTheAnimationEventMakes", PointCall::kDestroy, MadeBy::kAnimationEvent},
                    PointCase{"DestroyWhileTheDestroyEventMakes", PointCall::kDestroy, MadeBy::kDestroyEvent},
                    PointCase{"ChangeWhileTheAnimationEventMakes", PointCall::kChange, MadeBy::kAnimationEvent},
                    PointCase{"ChangeWhileTheDestroyEventMakes", PointCall::kChange, MadeBy::kDestroyEvent},
                    PointCase{"ChangeWhileTheCreateEventMakes", PointCall::kChange, MadeBy::kCreateEvent}),
    [](const testing::TestParamInfo<PointCase>& info) { return std::string(info.param.name); });

}  // namespace instance_lifecycle_test
