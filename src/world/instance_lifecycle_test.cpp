// Destroying instances from game code: which instances a call destroys when the Destroy events it runs change the
// lists the call walks.
#include "world/instance_lifecycle.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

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

}  // namespace instance_lifecycle_test
