/*
 * Drives the dispatcher through small made-up objects whose events are the plain functions below.
 * Each test adds objects and events to its world, links them, creates instances and runs an event,
 * a stage or a removal; the functions record what they saw in g_log or g_seen, or count it, and
 * the test checks those records. The g_ variables also steer the functions, since an event
 * function receives nothing but self and other.
 */
#include "world/event_dispatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_data_flags.h"
#include "core/runner_globals.h"
#include "core/runtime_error.h"
#include "core/testing/builtin_calls.h"
#include "world/room.h"
#include "world/step_events.h"
#include "world/testing/event_world.h"
#include "world/world_builtins.h"

namespace event_dispatch_test {

std::vector<std::string> g_log;
// Levels of Recurse now active, counted apart from EventDepth so that the test does not rely on
// the counter it checks.
int32_t g_depth = 0;
int32_t g_deepest = 0;
int32_t g_inner = -1;  // object made by the outer Create event

// Writes for example "step 12 from 3". The object is the one that supplied the code, so an
// inherited event shows its ancestor, not the instance's own object.
void Log(CInstance* self, const char* what) {
    g_log.push_back(std::string(what) + " " + std::to_string(self->id) + " from " +
                    std::to_string(CurrentEvent.eventObject));
}

void Step(CInstance* self, CInstance*) { Log(self, "step"); }
void Create(CInstance* self, CInstance*) { Log(self, "create"); }
void PreCreate(CInstance* self, CInstance*) { Log(self, "precreate"); }
void Destroy(CInstance* self, CInstance*) { Log(self, "destroy"); }
void CleanUp(CInstance* self, CInstance*) { Log(self, "cleanup"); }
void Alarm(CInstance* self, CInstance*) { Log(self, "alarm"); }
void OuterCreate(CInstance* self, CInstance*) {
    Log(self, "outer begins");
    Command_CreateInstance(g_inner, 0, 0);
    Log(self, "outer ends");
}
void Recurse(CInstance* self, CInstance*) {
    g_deepest = std::max(g_deepest, ++g_depth);
    Perform_Event(self, self, EVENT_OTHER, 10);
    // Reached even when the nested call was refused at the limit, so g_depth comes back to 0 only
    // if each level finishes.
    --g_depth;
}

// What a run saw of the state around it. The run of g_changer moves g_changed to object g_changeTo and, when
// g_leaveRoom is set, asks for a room change; every run sets the relative flag, which must not reach the next.
struct Seen {
    int32_t id, depth;
    bool relative;
    int32_t eventObject, eventType, eventNumber;
    bool operator==(const Seen&) const = default;
};
std::vector<Seen> g_seen;
CInstance* g_changer = nullptr;
CInstance* g_changed = nullptr;
int32_t g_changeTo = -1;
bool g_leaveRoom = false;
void Watch(CInstance* self, CInstance*) {
    // Recorded before anything below changes the state: a relative flag left set by the previous
    // run would show here as true.
    g_seen.push_back({self->id, EventDepth, ActionRelative, CurrentEvent.eventObject, CurrentEvent.eventType,
                      CurrentEvent.eventNumber});
    ActionRelative = true;
    if (self != g_changer) return;
    if (g_changed != nullptr) CInstance_SetObjectIndex(g_changed, g_changeTo);
    if (g_leaveRoom) pendingRoomCode = 3;
}

// The first run of Adopt makes g_adoptee a child of the object whose step is running.
int32_t g_adoptee = -1;
void Adopt(CInstance* self, CInstance*) {
    Log(self, "step");
    if (g_adoptee < 0) return;
    // The running event's object becomes the parent, so the adoptee inherits the very step that is
    // running.
    core_testing::Call("object_set_parent", {g_adoptee, CurrentEvent.eventObject});
    // Adopts once only: in the next step the child runs this function too and must just log.
    g_adoptee = -1;
}

// Each enumerator is the position of its function in kFunctions, kStep 0 to kAdopt 9, so the two
// must stay in the same order.
enum Function { kStep, kCreate, kPreCreate, kDestroy, kCleanUp, kAlarm, kOuterCreate, kRecurse, kWatch, kAdopt };
const CompiledFunction kFunctions[] = {
    {"step", Step, nullptr},         {"create", Create, nullptr},   {"precreate", PreCreate, nullptr},
    {"destroy", Destroy, nullptr},   {"cleanup", CleanUp, nullptr}, {"alarm", Alarm, nullptr},
    {"outer", OuterCreate, nullptr}, {"recurse", Recurse, nullptr}, {"watch", Watch, nullptr},
    {"adopt", Adopt, nullptr},
};

class EventDispatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // These globals outlive a test, so they are cleared before each one. g_changeTo is left
        // alone because it is read only while g_changed is set.
        g_log.clear();
        g_seen.clear();
        g_changer = g_changed = nullptr;
        g_leaveRoom = false;
    }
    // The step stage test leaves the flag set, and it is global.
    void TearDown() override { ActionRelative = false; }
    EventWorld world{kFunctions};
};

TEST_F(EventDispatchTest, AChildRunsItsOwnStepAndItsParentsCreateNamingTheSupplier) {
    const int32_t parent = world.AddObject();
    const int32_t child = world.AddObject(parent);
    world.AddEvent(parent, EVENT_STEP, 0, kStep);
    world.AddEvent(parent, EVENT_CREATE, 0, kCreate);
    world.AddEvent(child, EVENT_STEP, 0, kStep);
    world.Link();

    CInstance* instance = Command_CreateInstance(child, 0, 0);
    HandleStep(0);
    const std::string id = std::to_string(instance->id);
    EXPECT_EQ(g_log, (std::vector<std::string>{"create " + id + " from " + std::to_string(parent),
                                               "step " + id + " from " + std::to_string(child)}));
    EXPECT_NE(instance->flags & INSTANCE_CREATED, 0u);
}

TEST_F(EventDispatchTest, ASelfRecursiveEventRuns32LevelsAndReportsTheDepthFailureOnce) {
    const int32_t object = world.AddObject();
    world.AddEvent(object, EVENT_OTHER, 10, kRecurse);
    world.Link();
    CInstance* instance = Room_CreateInstance(CurrentRoom, 0, 0, object);

    static int aborts = 0;
    // A static's initializer runs once per process, so this assignment is needed when the test is
    // repeated. The counter is static so that the hook, a lambda without captures, can use it.
    aborts = 0;
    const bool headless = runner::Headless;
    runner::Headless = true;
    ErrorHooks hooks;
    hooks.abortGame = [] { ++aborts; };
    Error_SetHooks(hooks);
    g_depth = g_deepest = 0;
    // Runs 1 to 32 enter; the call made in run 32 raises EventDepth to 33, is reported and
    // refused, and puts it back to 32 before the levels unwind.
    Perform_Event(instance, instance, EVENT_OTHER, 10);
    Error_SetHooks(ErrorHooks{});
    runner::Headless = headless;
    Error_EndedByError = false;
    runner::ExitCode = 0;

    EXPECT_EQ(g_deepest, kMaxEventDepth);
    EXPECT_EQ(aborts, 1);
    EXPECT_EQ(EventDepth, 0);
    EXPECT_EQ(g_depth, 0) << "the outer levels complete";
}

TEST_F(EventDispatchTest, AnInstanceCreatedInACreateEventRunsItsEventsFirstWithTheNextId) {
    const int32_t outer = world.AddObject();
    g_inner = world.AddObject();
    world.AddEvent(outer, EVENT_CREATE, 0, kOuterCreate);
    world.AddEvent(g_inner, EVENT_PRE_CREATE, 0, kPreCreate);
    world.AddEvent(g_inner, EVENT_CREATE, 0, kCreate);
    world.Link();

    CInstance* first = Command_CreateInstance(outer, 0, 0);
    const std::string o = std::to_string(first->id);
    // The outer instance has its id before its create event runs, so the inner one gets the next.
    const std::string i = std::to_string(first->id + 1);
    const std::string from = " from ";
    EXPECT_EQ(g_log, (std::vector<std::string>{"outer begins " + o + from + std::to_string(outer),
                                               "precreate " + i + from + std::to_string(g_inner),
                                               "create " + i + from + std::to_string(g_inner),
                                               "outer ends " + o + from + std::to_string(outer)}));
    EXPECT_EQ(Command_CreateInstance(outer + 100, 0, 0), nullptr);
}

TEST_F(EventDispatchTest, DestroyingTwiceRunsDestroyAndCleanUpOnceAndRemovalDeletes) {
    const int32_t object = world.AddObject();
    world.AddEvent(object, EVENT_DESTROY, 0, kDestroy);
    world.AddEvent(object, EVENT_CLEAN_UP, 0, kCleanUp);
    world.Link();
    CInstance* instance = Room_CreateInstance(CurrentRoom, 0, 0, object);
    const int32_t id = instance->id;

    Instance_Destroy(instance, instance, -1, true);
    // The second destruction finds the instance already destroyed: the log stays at one destroy
    // and one clean-up.
    Command_Destroy(instance);
    EXPECT_EQ(g_log.size(), 2u);
    EXPECT_EQ(Instance_FindById(id), instance) << "found by id until the removal";
    // Destruction only marks the instance; it is taken out of the room and deleted here.
    Room_RemoveMarkedInstances(CurrentRoom);
    EXPECT_EQ(Instance_FindById(id), nullptr);
    EXPECT_EQ(CurrentRoom->activeInstances.count, 0);
}

TEST_F(EventDispatchTest, DeletingARoomRunsCleanUpOnceForItsLiveInstancesAndDeletesThem) {
    const int32_t object = world.AddObject();
    world.AddEvent(object, EVENT_CLEAN_UP, 0, kCleanUp);
    world.Link();
    LayerModeEnabled = true;
    auto* room = new CRoom();
    CInstance* live = Room_CreateInstance(room, 0, 0, object);
    CInstance* persistent = Room_CreateInstance(room, 0, 0, object);
    persistent->flags |= INSTANCE_PERSISTENT;
    CInstance* destroyed = Room_CreateInstance(room, 0, 0, object);
    Instance_Destroy(destroyed, destroyed, -1, false);
    // The ids are copied because the instances are gone after the deletion.
    const int32_t ids[] = {live->id, persistent->id, destroyed->id};
    g_log.clear();

    CRoom* current = CurrentRoom;
    delete room;
    LayerModeEnabled = false;
    EXPECT_EQ(CurrentRoom, current);
    // Only the live instance is cleaned up: the persistent one and the one already destroyed are
    // deleted without the event.
    EXPECT_EQ(g_log, std::vector<std::string>{"cleanup " + std::to_string(ids[0]) + " from " +
                                              std::to_string(object)});
    for (int32_t id : ids) EXPECT_EQ(Instance_FindById(id), nullptr) << id;
}

TEST_F(EventDispatchTest, AlarmsCountDownOnlyWhereTheObjectHasAHandler) {
    const int32_t object = world.AddObject();
    world.AddEvent(object, EVENT_ALARM, 0, kAlarm);
    world.Link();
    CInstance* instance = Room_CreateInstance(CurrentRoom, 0, 0, object);
    // Over the two stages alarm 0 goes 1, 0, -1 and fires on reaching 0; alarm 1 is not even
    // counted.
    instance->alarms[0] = 1;
    instance->alarms[1] = 5;

    HandleAlarm();
    EXPECT_EQ(g_log.size(), 1u) << "an alarm set to 1 fires in the next alarm stage";
    EXPECT_EQ(instance->alarms[0], 0);
    HandleAlarm();
    EXPECT_EQ(g_log.size(), 1u) << "an alarm left at 0 does not fire again";
    EXPECT_EQ(instance->alarms[0], -1);
    EXPECT_EQ(instance->alarms[1], 5) << "alarm 1 has no handler";
}

TEST_F(EventDispatchTest, APendingRoomChangeLetsOnlySurvivingInstancesRunTheirLastingEvents) {
    const int32_t object = world.AddObject();
    world.AddEvent(object, EVENT_STEP, 0, kStep);
    world.AddEvent(object, EVENT_DESTROY, 0, kDestroy);
    world.Link();
    CInstance* instance = Room_CreateInstance(CurrentRoom, 0, 0, object);
    pendingRoomCode = 3;
    struct Case {
        bool persistent;
        int32_t type;
        bool runs;
    };
    // The first case fails on persistence, the third on the type: a step is not among the types
    // SurvivesRoomChange lets through.
    for (const Case& c : {Case{false, EVENT_DESTROY, false}, Case{true, EVENT_DESTROY, true},
                          Case{true, EVENT_STEP, false}}) {
        g_log.clear();
        instance->flags = c.persistent ? instance->flags | INSTANCE_PERSISTENT : instance->flags & ~INSTANCE_PERSISTENT;
        Perform_Event(instance, instance, c.type, 0);
        EXPECT_EQ(g_log.size(), c.runs ? 1u : 0u) << c.persistent << " " << c.type;
    }
    // The instance is still persistent from the last case and Perform_Event would run its destroy
    // event; Perform_Event_All returns before looking at instances.
    EXPECT_FALSE(Perform_Event_All(EVENT_DESTROY, 0)) << "nothing at all while a change is pending";
}

TEST_F(EventDispatchTest, EveryRunOfAStepStageSeesItsOwnEventAndTheStateAfterTheStageIsAsBefore) {
    const int32_t first = world.AddObject();
    const int32_t second = world.AddObject();
    world.AddEvent(first, EVENT_STEP, 0, kWatch);
    world.AddEvent(second, EVENT_STEP, 0, kWatch);
    world.Link();
    CInstance* a = Room_CreateInstance(CurrentRoom, 0, 0, first);
    CInstance* b = Room_CreateInstance(CurrentRoom, 0, 0, first);
    CInstance* c = Room_CreateInstance(CurrentRoom, 0, 0, first);
    // a's run moves c to the second object before c's turn: c runs the second object's step in the first's stage.
    g_changer = a;
    g_changed = c;
    g_changeTo = second;
    // Values the stage would not set itself, so that restoring them can be told apart from
    // resetting them.
    ActionRelative = true;
    CurrentEvent = {7, 8, 9};

    HandleStep(0);
    // Every run is expected at depth 1 with the flag clear, although it was set before the stage
    // and by each run.
    const auto run = [](const CInstance* self, int32_t object) {
        return Seen{self->id, 1, false, object, EVENT_STEP, 0};
    };
    // c appears once, with the second object's step: neither missed nor run again later in the
    // stage.
    EXPECT_EQ(g_seen, (std::vector<Seen>{run(a, first), run(b, first), run(c, second)}));
    EXPECT_TRUE(ActionRelative);
    EXPECT_EQ(EventDepth, 0);
    EXPECT_EQ(CurrentEvent.eventObject, 7);
    EXPECT_EQ(CurrentEvent.eventType, 8);
    EXPECT_EQ(CurrentEvent.eventNumber, 9);
}

// A step event makes an object of a lower index a child of its own: the event lists are rebuilt in the middle of the
// stage, with the new child listed before the object running. The stage goes on with the objects it began with, so
// the running object's step is not run twice, and the child has the step from the next step on.
TEST_F(EventDispatchTest, AnObjectGivenTheStepByAParentChangeInTheStageHasItFromTheNextStep) {
    core_testing::RegisterOnce("object_set_parent", [] { Function_AddGroup(ObjectBuiltins()); });
    const int32_t child = world.AddObject();
    const int32_t parent = world.AddObject();
    world.AddEvent(parent, EVENT_STEP, 0, kAdopt);
    world.Link();
    const std::string childId = std::to_string(Command_CreateInstance(child, 0, 0)->id);
    const std::string parentId = std::to_string(Command_CreateInstance(parent, 0, 0)->id);
    g_adoptee = child;

    // If child is object 0 and parent is object 1, the step list is {1} at the start and {0, 1}
    // after the rebuild; going on at position 1 of the new list would run the parent again.
    HandleStep(0);
    const std::string from = " from " + std::to_string(parent);
    EXPECT_EQ(g_log, (std::vector<std::string>{"step " + parentId + from}));
    g_log.clear();
    HandleStep(0);
    // The child comes first by its lower index, and its line names the parent, whose step it
    // inherits.
    EXPECT_EQ(g_log, (std::vector<std::string>{"step " + childId + from, "step " + parentId + from}));
}

TEST_F(EventDispatchTest, ARoomChangeAskedForInAStepStopsTheStageForTheInstancesAfter) {
    const int32_t object = world.AddObject();
    world.AddEvent(object, EVENT_STEP, 0, kWatch);
    world.Link();
    CInstance* a = Room_CreateInstance(CurrentRoom, 0, 0, object);
    // One persistent and one ordinary instance follow a, so both kinds are shown to be turned
    // away.
    Room_CreateInstance(CurrentRoom, 0, 0, object)->flags |= INSTANCE_PERSISTENT;
    Room_CreateInstance(CurrentRoom, 0, 0, object);
    g_changer = a;
    g_leaveRoom = true;

    HandleStep(0);
    ASSERT_EQ(g_seen.size(), 1u) << "a step is no lasting event, not even for a persistent instance";
    EXPECT_EQ(g_seen[0].id, a->id);
}

}  // namespace event_dispatch_test
