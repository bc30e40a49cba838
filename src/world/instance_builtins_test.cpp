// The instance, activation, room and game built-ins of the game group.
#include "world/instance_builtins.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "buffers/buffer_manager.h"
#include "collision/testing/collision_world.h"
#include "core/ibuffer.h"
#include "core/instance_pending_lists.h"
#include "core/object_base.h"
#include "core/runner_globals.h"
#include "core/testing/builtin_calls.h"
#include "core/testing/raised_errors.h"
#include "core/timing.h"
#include "datafile/game_data.h"
#include "shell/builtins_registration.h"
#include "world/room_list.h"
#include "world/instance_snapshot.h"
#include "world/run_state.h"

namespace instance_builtins_test {

using core_testing::Arg;

int g_gameEndRuns = 0;
void CountGameEnd(CInstance*, CInstance*) { ++g_gameEndRuns; }
int g_creates = 0;
void CountCreate(CInstance*, CInstance*) { ++g_creates; }
std::vector<int32_t> g_destroyed;
void RecordDestroy(CInstance* self, CInstance*) { g_destroyed.push_back(self->id); }
// What the dancer's Animation Update event does (raised by every refresh of its skeleton's box); set by a test.
std::function<void(CInstance*)> g_onUpdate;
void OnUpdate(CInstance* self, CInstance*) {
    if (g_onUpdate) g_onUpdate(self);
}
const CompiledFunction kFunctions[] = {{"game_end_code", CountGameEnd, nullptr},
                                       {"create", CountCreate, nullptr},
                                       {"destroy", RecordDestroy, nullptr},
                                       {"on_update", OnUpdate, nullptr}};
constexpr int32_t kAnimationUpdate = 58;

class InstanceBuiltins : public testing::Test {
protected:
    void SetUp() override {
        core_testing::RegisterOnce("instance_find", Function_Game_Register);
        thing = world.AddObject(kBox32, false);
        plain = world.AddObject(-1, false);
        counted = world.AddObject(kBox32, false);
        world.World().AddEvent(counted, EVENT_CREATE, 0, 1);
        ancestor = world.AddObject(-1, false);
        middle = world.World().AddObject(ancestor);
        descendant = world.World().AddObject(middle);
        world.World().AddEvent(descendant, EVENT_DESTROY, 0, 2);
        dancer = world.AddObject(kSkeletonArm, false);
        world.World().AddEvent(dancer, EVENT_OTHER, kAnimationUpdate, 3);
        world.World().Link();
    }
    void TearDown() override { g_onUpdate = nullptr; }

    double Real(const char* name, std::initializer_list<Arg> args = {}, CInstance* self = nullptr) {
        core_testing::Result r = core_testing::Call(name, args, self);
        return r.v.kind == VALUE_REAL ? r.v.real : std::nan("");
    }

    static bool Active(const CInstance* i) { return Instance_IsActive(i); }

    CollisionWorld world{kFunctions, false};
    int32_t thing = -1, plain = -1, counted = -1;
    int32_t ancestor = -1, middle = -1, descendant = -1;  // three generations
    int32_t dancer = -1;                                  // drawn by the skeleton
};

// Instances activated earlier in the step join their object's lists only when the step applies the change; until
// then every walk over an ancestor's instances must still see them, once each: one asleep since an earlier step,
// and one deactivated and activated again within this step (it never left the lists). A room's clean-up activates
// everything, then destroys the ancestor of all its objects: none may be dropped without its Destroy event.
TEST_F(InstanceBuiltins, AWalkOverAnAncestorSeesInstancesActivatedThisStepOnce) {
    CInstance* awake = Command_CreateInstance(descendant, 0, 0);
    CInstance* asleep = Command_CreateInstance(descendant, 100, 0);
    CInstance* flicked = Command_CreateInstance(descendant, 200, 0);
    Real("instance_deactivate_object", {asleep->id});
    Room_ApplyActivationChanges(CurrentRoom);
    PendingInstanceList_Clear(&Instance_ActivationChangeList);

    Real("instance_deactivate_object", {flicked->id});
    Real("instance_activate_all");
    ASSERT_EQ(Instance_ActivationChangeList.count, 2);
    for (const int32_t target : {descendant, middle, ancestor}) {
        SCOPED_TRACE(target);
        EXPECT_EQ(Real("instance_number", {target}), 3);
        EXPECT_EQ(Real("instance_exists", {target}), 1);
        std::vector<int32_t> found;
        for (int n = 0; n < 4; ++n) found.push_back(static_cast<int32_t>(Real("instance_find", {target, n})));
        EXPECT_EQ(found, (std::vector<int32_t>{awake->id, flicked->id, asleep->id, -4}));
    }

    g_destroyed.clear();
    Real("instance_destroy", {ancestor});
    std::sort(g_destroyed.begin(), g_destroyed.end());
    EXPECT_EQ(g_destroyed, (std::vector<int32_t>{awake->id, asleep->id, flicked->id}));
    Room_ApplyActivationChanges(CurrentRoom);
    PendingInstanceList_Clear(&Instance_ActivationChangeList);
    Room_RemoveMarkedInstances(CurrentRoom);
    EXPECT_EQ(CurrentRoom->activeInstances.count, 0);
    EXPECT_EQ(CurrentRoom->deactivatedInstances.count, 0);
}

TEST_F(InstanceBuiltins, FindCountAndExistSkipDeactivatedInstances) {
    CInstance* a = Command_CreateInstance(thing, 0, 0);
    CInstance* b = Command_CreateInstance(thing, 10, 0);
    CInstance* c = Command_CreateInstance(thing, 20, 0);
    EXPECT_EQ(Real("instance_find", {thing, 5}), -4);
    EXPECT_EQ(Real("instance_find", {thing, -1}), -4);
    EXPECT_EQ(Real("instance_find", {thing, 2}), c->id);
    EXPECT_EQ(Real("instance_number", {thing}), 3);
    Real("instance_deactivate_object", {a->id});
    EXPECT_EQ(Real("instance_find", {thing, 0}), b->id);
    EXPECT_EQ(Real("instance_number", {thing}), 2);
    EXPECT_EQ(Real("instance_number", {-1}, a), 0);
    EXPECT_EQ(Real("instance_exists", {a->id}), 0);
    EXPECT_EQ(Real("instance_exists", {thing}), 1);
    EXPECT_EQ(Real("instance_exists", {plain}), 0);
    EXPECT_EQ(Real("instance_id_get", {0}), a->id) << "every entry of the active list counts";
    EXPECT_EQ(Real("instance_id_get", {3}), -4);
}

TEST_F(InstanceBuiltins, CreateDepthWithAMissingObjectAnswersMinusOne) {
    RaisedErrors raised;
    EXPECT_EQ(Real("instance_create_depth", {0, 0, 0, 555}), -1);
    CInstance* made = Instance_FindById(static_cast<int32_t>(Real("instance_create_depth", {4, 5, -10, thing})));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->depth, -10.0f);
}

TEST_F(InstanceBuiltins, CopyTakesTheSourcesStateButItsOwnIdAndRunsCreateOnlyWhenAsked) {
    for (const bool index : {false, true}) {
        SCOPED_TRACE(index ? "index on" : "index off");
        gameOptions.CollisionIndexEnabled = index;
        CollisionTree_Reset();
        // Enough instances that queries search the index rather than scan the object's list.
        for (int n = 0; n < 64; ++n) Command_CreateInstance(counted, 1000.0f + 40.0f * n, 0);
        CInstance* source = Command_CreateInstance(counted, 40, 60);
        source->imageAlpha = 0.5f;
        source->flags |= INSTANCE_ON_LAYER;
        EXPECT_EQ(Real("collision_rectangle", {40, 60, 41, 61, counted, 0, 0}), source->id) << "files the source";
        g_creates = 0;
        CInstance* quiet = Instance_FindById(static_cast<int32_t>(Real("instance_copy", {0}, source)));
        ASSERT_NE(quiet, nullptr);
        EXPECT_NE(quiet->id, source->id);
        EXPECT_EQ(quiet->x, 40);
        EXPECT_EQ(quiet->imageAlpha, 0.5f);
        EXPECT_EQ(quiet->flags & INSTANCE_ON_LAYER, 0u);
        EXPECT_EQ(g_creates, 0);
        Real("instance_copy", {1}, source);
        EXPECT_EQ(g_creates, 1);
        EXPECT_EQ(Real("instance_number", {counted}), 67);
        EXPECT_EQ(Real("collision_rectangle", {40, 60, 41, 61, counted, 0, 1}, source), quiet->id)
            << "the copy is found where the source is, and not through the source's filing";
        Instance_Destroy(nullptr, nullptr, counted, false);
        Room_RemoveMarkedInstances(CurrentRoom);
    }
}

// A removal deletes exactly the marked instances of the active list, whether it finds a few marked by their ids or
// walks the list (many marked, or an activation change pending, when a flag no longer tells the list). A marked
// instance asleep in the deactivated list stays; one deleted before the removal is passed by.
TEST_F(InstanceBuiltins, RemovalDeletesExactlyTheMarkedActiveInstances) {
    struct Case {
        const char* name;
        int destroyed;
        bool activationPending;
    };
    Room_RemoveMarkedInstances(CurrentRoom);  // forgets marks earlier tests left uncounted
    for (const Case& c : {Case{"a few marked", 2, false}, Case{"many marked", 30, false},
                          Case{"an activation change pending", 2, true}}) {
        SCOPED_TRACE(c.name);
        std::vector<CInstance*> crowd;
        for (int n = 0; n < 40; ++n) crowd.push_back(Command_CreateInstance(thing, 40.0f * n, 0));
        CInstance* asleep = crowd[39];
        Real("instance_deactivate_object", {asleep->id});
        Room_ApplyActivationChanges(CurrentRoom);
        PendingInstanceList_Clear(&Instance_ActivationChangeList);
        Instance_MarkForDeletion(asleep);
        CInstance* gone = crowd[38];
        Command_Destroy(gone);
        Room_DeleteInstance(CurrentRoom, gone);
        if (c.activationPending) Real("instance_deactivate_object", {crowd[37]->id});
        for (int n = 0; n < c.destroyed; ++n) Real("instance_destroy", {}, crowd[n]);
        std::vector<int32_t> destroyedIds;
        for (int n = 0; n < c.destroyed; ++n) destroyedIds.push_back(crowd[n]->id);
        const int32_t before = CurrentRoom->activeInstances.count;

        Room_RemoveMarkedInstances(CurrentRoom);
        EXPECT_EQ(Instance_PendingDeletionCount, 0);
        EXPECT_EQ(CurrentRoom->activeInstances.count, before - c.destroyed);
        for (const int32_t id : destroyedIds) EXPECT_EQ(Instance_FindById(id), nullptr) << id;
        EXPECT_EQ(Instance_FindById(crowd[c.destroyed]->id), crowd[c.destroyed]);
        EXPECT_EQ(Instance_FindById(asleep->id), asleep);
        EXPECT_NE(asleep->flags & INSTANCE_MARKED, 0u);

        Real("instance_activate_object", {crowd[37]->id});
        Room_ApplyActivationChanges(CurrentRoom);
        PendingInstanceList_Clear(&Instance_ActivationChangeList);
        Instance_Destroy(nullptr, nullptr, thing, true);
        Room_RemoveMarkedInstances(CurrentRoom);
        EXPECT_EQ(Real("instance_number", {thing}), 0);
    }
}

TEST_F(InstanceBuiltins, TheBufferGameSaveWritesTheFormatNumberAtTheBuffersPosition) {
    const int32_t handle = Buffer_Create(16, eBuffer_Grow, 1);
    IBuffer* buffer = Buffer_Get(handle);
    buffer->Seek(eBuffer_SeekStart, 4);
    core_testing::Call("game_save_buffer", {handle});
    TaggedValue first;
    Value_InitUndefined(&first);
    buffer->Peek(4, eBuffer_S32, &first);
    EXPECT_EQ(Value_GetReal(&first), 852);
    EXPECT_GT(buffer->Seek(eBuffer_SeekRelative, 0), 8);
    Buffer_Free(handle);
}

TEST_F(InstanceBuiltins, PositionCommandsActOnTheInstancesWhoseMaskHoldsThePoint) {
    CInstance* near = Command_CreateInstance(thing, 0, 0);
    CInstance* far = Command_CreateInstance(thing, 100, 100);
    g_creates = 0;
    Real("position_change", {110, 110, counted, 1});
    EXPECT_EQ(far->objectIndex, counted);
    EXPECT_EQ(g_creates, 1) << "perform runs the new object's Create event";
    EXPECT_EQ(near->objectIndex, thing);
    Real("position_change", {5, 5, counted, 0});
    EXPECT_EQ(near->objectIndex, counted);
    EXPECT_EQ(g_creates, 1);

    Real("position_destroy", {50, 50});
    EXPECT_EQ(near->flags & INSTANCE_MARKED, 0u) << "nothing at the point";
    Real("position_destroy", {31, 31});
    EXPECT_NE(near->flags & INSTANCE_MARKED, 0u);
    EXPECT_EQ(far->flags & INSTANCE_MARKED, 0u);

    RaisedErrors raised;
    Real("position_change", {110, 110, 555, 0});
    EXPECT_NE(raised.LastReport().find("Asking to change into non-existing object: 555"), std::string::npos);
}

TEST_F(InstanceBuiltins, DeactivateAllWithNotMeKeepsSelf) {
    CInstance* self = Command_CreateInstance(thing, 0, 0);
    CInstance* other = Command_CreateInstance(thing, 50, 0);
    Real("instance_deactivate_all", {1}, self);
    EXPECT_TRUE(Active(self));
    EXPECT_FALSE(Active(other));
    Real("instance_activate_all", {}, self);
    EXPECT_TRUE(Active(other));
    Real("instance_deactivate_all", {0}, self);
    EXPECT_FALSE(Active(self));
}

TEST_F(InstanceBuiltins, RegionsTakeInstancesWhoseBoxTouchesThem) {
    CInstance* touching = Command_CreateInstance(thing, 100, 100);  // box 100..131
    CInstance* away = Command_CreateInstance(thing, 200, 200);
    CInstance* dot = Command_CreateInstance(plain, 50, 50);
    Real("instance_deactivate_region", {0, 0, 100, 100, 1, 0});
    EXPECT_FALSE(Active(touching));
    EXPECT_FALSE(Active(dot));
    EXPECT_TRUE(Active(away));
    Real("instance_activate_region", {0, 0, 100, 100, 1});
    EXPECT_TRUE(Active(touching)) << "a box touching the region's edge is in it";
    EXPECT_TRUE(Active(dot));
    Real("instance_deactivate_region", {0, 0, 100, 100, 0, 0});
    EXPECT_TRUE(Active(touching));
    EXPECT_FALSE(Active(away)) << "inside false: those outside";
}

// A region call refreshes the box of each instance it tests, and a skeleton's refresh runs the instance's Animation
// Update event: here one that makes 64 instances far away and calls region built-ins over half of them, which make
// the snapshots again, larger. Each call still acts once on each instance it began with and on no other: the outer
// call, which would take every instance made meanwhile, leaves them as the inner calls did.
TEST_F(InstanceBuiltins, ARegionCallWhoseBoxRefreshRunsAnotherActsOnTheInstancesItBeganWith) {
    struct Case {
        const char* name;
        bool startDeactivated;  // every instance deactivated before the call, which then activates
        std::vector<Arg> call;
    };
    const Case cases[] = {
        {"instance_deactivate_region", false, {0, 0, 160, 120, 0, 1}},
        {"instance_deactivate_region_special", false, {0, 0, 160, 120, 0, 1}},
        {"instance_activate_region", true, {0, 0, 160, 120, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CInstance* self = Command_CreateInstance(thing, 0, 0);
        CInstance* near = Command_CreateInstance(thing, 100, 50);
        CInstance* skeleton = Command_CreateInstance(dancer, 80, 60);  // its box spans 70..90 by 50..70
        CInstance* far = Command_CreateInstance(thing, 300, 300);
        if (c.startDeactivated) Real("instance_deactivate_all", {0});
        std::vector<CInstance*> made;
        g_onUpdate = [&](CInstance* caller) {
            if (!made.empty()) return;
            for (int n = 0; n < 64; ++n) made.push_back(Command_CreateInstance(thing, 1000.0f + 40.0f * n, 1000));
            // The first 32 boxes touch the region 1000..2270.
            if (c.startDeactivated) {
                Real("instance_deactivate_region", {1000, 1000, 40 * 64, 40, 1, 0}, caller);
                Real("instance_activate_region", {1000, 1000, 1270, 40, 1}, caller);
            } else {
                Real("instance_deactivate_region", {1000, 1000, 1270, 40, 1, 0}, caller);
            }
        };

        core_testing::CallValues(c.name, core_testing::ValuesOf(c.call), self);
        ASSERT_EQ(made.size(), 64u) << "the box refresh ran the event";
        const bool deactivating = !c.startDeactivated;
        EXPECT_EQ(Active(far), !deactivating) << "outside the region";
        for (CInstance* i : {self, near, skeleton}) EXPECT_EQ(Active(i), deactivating) << "inside the region";
        for (int n = 0; n < 64; ++n) EXPECT_EQ(Active(made[n]), (n < 32) != deactivating) << "made meanwhile, " << n;

        Real("instance_activate_all");
        Room_ApplyActivationChanges(CurrentRoom);
        PendingInstanceList_Clear(&Instance_ActivationChangeList);
        Instance_Destroy(nullptr, nullptr, -3, false);
        Room_RemoveMarkedInstances(CurrentRoom);
    }
}

// Region calls walk the room's lists again only when something the snapshots hold changed since the last call:
// an instance made, destroyed and removed, or activated or deactivated. What they then act on is as a fresh walk.
TEST_F(InstanceBuiltins, RegionCallsWalkTheListsAgainOnlyWhenTheyChanged) {
    std::vector<CInstance*> crowd;
    for (int n = 0; n < 20; ++n) crowd.push_back(Command_CreateInstance(thing, 100.0f + 40.0f * n, 0));
    const auto walks = [] { return InstanceSnapshot_Builds(false) + InstanceSnapshot_Builds(true); };
    const auto deactivateNearOrigin = [this] { Real("instance_deactivate_region", {0, 0, 50, 50, 1, 0}); };
    const auto activateNearOrigin = [this] { Real("instance_activate_region", {0, 0, 50, 50, 1}); };
    deactivateNearOrigin();
    activateNearOrigin();
    uint64_t before = walks();
    deactivateNearOrigin();
    activateNearOrigin();
    EXPECT_EQ(walks(), before) << "nothing changed";

    CInstance* made = Command_CreateInstance(thing, 10, 10);
    deactivateNearOrigin();
    EXPECT_FALSE(Active(made)) << "an instance made since";
    before = walks();
    activateNearOrigin();
    EXPECT_TRUE(Active(made)) << "an instance deactivated since";
    EXPECT_EQ(walks(), before + 1) << "the deactivated snapshot only";

    Real("instance_destroy", {}, made);
    deactivateNearOrigin();
    Room_RemoveMarkedInstances(CurrentRoom);
    deactivateNearOrigin();  // the sanitizer build finds a freed instance read
    activateNearOrigin();
    CInstance* again = Command_CreateInstance(thing, 20, 20);
    Real("instance_deactivate_region", {5000, 5000, 10, 10, 1, 0});
    Real("instance_destroy", {again->id, 0});  // marked without its events: the snapshot still holds it
    deactivateNearOrigin();
    EXPECT_EQ(again->flags & INSTANCE_DEACTIVATED, 0u) << "a marked instance is not acted on";
    for (CInstance* i : crowd) EXPECT_TRUE(Active(i));
    Instance_Destroy(nullptr, nullptr, thing, true);
    Room_RemoveMarkedInstances(CurrentRoom);
}

// An instance is out of the list its flag names only between its activation change and the step that applies it:
// a snapshot reads the other list only while changes wait. One flagged deactivated with none waiting (no built-in
// leaves it so) is therefore not seen in the active list.
TEST_F(InstanceBuiltins, SnapshotsReadTheOtherListOnlyWhileActivationChangesWait) {
    CInstance* flagged = Command_CreateInstance(thing, 0, 0);
    CInstance* changed = Command_CreateInstance(thing, 40, 0);
    ASSERT_EQ(Instance_ActivationChangeList.count, 0);
    flagged->flags |= INSTANCE_DEACTIVATED;
    Instance_DeactivatedListChanged = true;
    EXPECT_TRUE(InstanceSnapshot_Get(true)->empty());
    Instance_SetActivation(changed, false);
    EXPECT_EQ(*InstanceSnapshot_Get(true), (std::vector<CInstance*>{flagged, changed}));
    EXPECT_TRUE(InstanceSnapshot_Get(false)->empty());
    flagged->flags &= ~INSTANCE_DEACTIVATED;
    Instance_SetActivation(changed, true);
}

TEST_F(InstanceBuiltins, DeactivateRegionSpecialReadsOnlyTheArgumentsPassed) {
    CInstance* self = Command_CreateInstance(thing, 0, 0);
    CInstance* other = Command_CreateInstance(thing, 10, 0);
    Real("instance_deactivate_region_special", {0, 0, 50, 50, 1}, self);
    EXPECT_FALSE(Active(self)) << "a missing not-me is false";
    EXPECT_FALSE(Active(other));
}

TEST_F(InstanceBuiltins, SleepWaitsTheMillisecondsInMicroseconds) {
    static int64_t now = 0;
    const int32_t margin = Timing_GetSleepMargin();
    Timing_SetSleepMargin(0);
    Timing_SetSleepSeam([] { return now; }, [](int64_t ms) { now += ms * 1000; });
    Real("sleep", {5});
    Timing_SetSleepSeam(nullptr, nullptr);
    Timing_SetSleepMargin(margin);
    EXPECT_EQ(now, 5000);
}

TEST_F(InstanceBuiltins, RoomOrderAndGameEnd) {
    Room_Init();
    const int32_t first = Room_Add(), last = Room_Add();
    Room_LoadOrder({static_cast<uint32_t>(first), static_cast<uint32_t>(last)});
    EXPECT_EQ(Real("room_next", {first}), last);
    EXPECT_EQ(Real("room_next", {last}), -1);
    EXPECT_EQ(Real("room_next", {77}), -1);
    EXPECT_EQ(Real("room_previous", {first}), -1);
    EXPECT_EQ(Real("transition_exists", {3}), -1);
    const int32_t savedRoom = run::currentRoomIndex;
    run::currentRoomIndex = last;
    {
        RaisedErrors raised;
        Real("room_goto_next");
        EXPECT_NE(raised.LastReport().find("Moving to next room after the last room."), std::string::npos);
        EXPECT_EQ(pendingRoomCode, -400);
        Real("room_goto_previous");
        EXPECT_EQ(pendingRoomCode, first);
    }
    run::currentRoomIndex = savedRoom;
    Room_FreeAll();

    gameData.gameEndScriptList = {0};
    g_gameEndRuns = 0;
    const int32_t savedExit = runner::ExitCode;
    Real("game_end", {3});
    Real("game_end");
    EXPECT_EQ(g_gameEndRuns, 1);
    EXPECT_EQ(runner::ExitCode, 3);
    EXPECT_EQ(pendingRoomCode, -100);
    runner::ExitCode = savedExit;
}

// A user event's number is counted from the first user event: one whose event number would pass the 32-bit range is
// no event, and the call does nothing.
TEST_F(InstanceBuiltins, AUserEventNumberedPastTheLastEventIsNone) {
    core_testing::RegisterOnce("event_user", [] { Function_Misc_Register(false); });
    CInstance* box = Command_CreateInstance(thing, 0, 0);
    for (const double n : {2147483647.0, 2147483638.0, 2147483637.0, -2147483648.0}) {
        core_testing::Call("event_user", {n}, box);
        EXPECT_TRUE(Active(box)) << n;
    }
}

// Code of the global scripts and room creation code run with the global object as self, which is no instance:
// the built-ins that act on their caller leave it untouched, while those that name instances still reach them.
TEST_F(InstanceBuiltins, BuiltinsCalledByTheGlobalObjectTreatItAsNoInstance) {
    core_testing::RegisterOnce("event_user", [] { Function_Misc_Register(false); });
    ZARaziduRira* saved = GlobalObject;
    GlobalObject = ZARaziduRira_Alloc(2, VALUE_UNDEFINED, true);
    Value_InitReal(&GlobalObject->slots[0], 7);
    auto* global = static_cast<CInstance*>(GlobalObject);
    CInstance* box = Command_CreateInstance(thing, 0, 0);

    const struct {
        const char* name;
        std::vector<Arg> args;
    } actsOnCaller[] = {
        {"motion_set", {90, 4}},         {"motion_add", {0, 2}},           {"move_towards_point", {5, 5, 1}},
        {"place_free", {0, 0}},          {"place_meeting", {0, 0, thing}}, {"distance_to_point", {9, 9}},
        {"event_user", {0}},             {"event_perform", {7, 10}},       {"event_inherited", {}},
        {"instance_change", {thing, 0}}, {"instance_destroy", {}},
    };
    for (const auto& call : actsOnCaller) {
        core_testing::Result r = core_testing::CallValues(call.name, core_testing::ValuesOf(call.args), global);
        EXPECT_EQ(r.v.kind, VALUE_UNDEFINED) << call.name;
    }
    EXPECT_EQ(GlobalObject->objectKind, OBJECT_KIND_PLAIN);
    EXPECT_EQ(GlobalObject->slots[0].real, 7);
    EXPECT_TRUE(Active(box));
    EXPECT_EQ(box->flags & INSTANCE_MARKED, 0u);

    EXPECT_EQ(Real("instance_number", {-1}, global), 0);
    EXPECT_EQ(Real("alarm_get", {0}, global), -1);
    EXPECT_EQ(Real("instance_exists", {box->id}, global), 1);
    Real("instance_destroy", {box->id}, global);
    EXPECT_NE(box->flags & INSTANCE_MARKED, 0u) << "an id still names its instance";

    ZARaziduRira_Release(GlobalObject, false);
    GlobalObject = saved;
}

}  // namespace instance_builtins_test
