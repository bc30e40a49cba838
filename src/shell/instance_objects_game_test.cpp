// A game whose data file switches the collector and the instance-objects option on, run headless: its controller
// creates three instances, keeps them in a global, a global array and a struct, destroys the first and goes to the
// next room, which takes the other two away. A watcher there reads the kept values each step while every generation
// is collected between the frames: they read as destroyed instances, and the run ends cleanly (the sanitizers watch
// every read and the shut-down).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_code.h"
#include "core/game_data_flags.h"
#include "core/gc_barrier.h"
#include "core/gc_collector.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"
#include "world/object.h"

namespace instance_objects_game_test {

const kzl::Builtin instance_create_depth("instance_create_depth");
const kzl::Builtin instance_destroy("instance_destroy");
const kzl::Builtin instance_exists("instance_exists");
const kzl::Builtin instance_find("instance_find");
const kzl::Builtin instance_number("instance_number");
const kzl::Builtin room_goto_next("room_goto_next");
const kzl::Builtin string_of("string");

constexpr int32_t kThing = 0;
enum Global : int32_t { kKeptInstance, kKeptArray, kKeptStruct, kGlobalCount };
int32_t g_step = 0;

// The value's kind, whether its instance exists and its text, as game code logs them.
std::string Describe(kzl::Scope& s, const kzl::Value& v) {
    const kzl::Value text = string_of(s, v);
    return std::string(Value_KindName(v.Raw())) + " " +
           std::to_string(static_cast<int>(instance_exists(s, v).Real())) + " \"" +
           (text.Text() != nullptr ? text.Text() : "") + "\"";
}

kzl::Value KeptInArray(kzl::Scope& s) { return kzl::Element(kzl::Value(s.Global(kKeptArray)), 0); }
kzl::Value KeptInStruct(kzl::Scope& s) {
    const kzl::Value kept(s.Global(kKeptStruct));
    return kzl::Slot(kept.Raw()->obj, 0);
}

void ControllerCreate(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjController_Create_0");
    s.Global(kKeptInstance) = instance_create_depth(s, 10.0, 10.0, 0.0, kThing);
    kzl::Value array;
    kzl::SetElement(array, 0, instance_create_depth(s, 100.0, 10.0, 0.0, kThing));
    s.Global(kKeptArray) = array;
    kzl::Value kept;
    Value_MakeObject(kept.Raw());
    kzl::Slot(kept.Raw()->obj, 0) = instance_create_depth(s, 200.0, 10.0, 0.0, kThing);
    s.Global(kKeptStruct) = kept;
    const kzl::Value none = instance_find(s, kThing, 5.0);
    EventLog.push_back("created " + Describe(s, kzl::Value(s.Global(kKeptInstance))) + ", find 5: " +
                       Value_KindName(none.Raw()) + " " + std::to_string(static_cast<int>(none.Real())));
}

void ControllerStep(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjController_Step_0");
    ++g_step;
    if (g_step == 1) {
        instance_destroy(s, kzl::Value(s.Global(kKeptInstance)));
        return;
    }
    EventLog.push_back("room0 " + Describe(s, kzl::Value(s.Global(kKeptInstance))) + ", " +
                       std::to_string(static_cast<int>(instance_number(s, kThing).Real())) + " left");
    room_goto_next(s);
}

void WatcherStep(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjWatcher_Step_0");
    EventLog.push_back("room1 " + Describe(s, kzl::Value(s.Global(kKeptInstance))) + ", " +
                       Describe(s, KeptInArray(s)) + ", " + Describe(s, KeptInStruct(s)));
}

constexpr CompiledFunction kFunctions[] = {
    {"kzl_Object_ObjController_Create_0", ControllerCreate, nullptr},
    {"kzl_Object_ObjController_Step_0", ControllerStep, nullptr},
    {"kzl_Object_ObjWatcher_Step_0", WatcherStep, nullptr},
};

VariableRecord* g_noVariables[] = {nullptr};

// Three global variables, one instance variable.
void KeepingLink(CompiledCodeLink* link) {
    *link = CompiledCodeLink{nullptr,       0, kGlobalCount, 1, static_cast<int32_t>(std::size(kFunctions)),
                             g_noVariables, TestGame_RegisteredSlots(), kFunctions, &ScriptTraceHead};
}

std::vector<uint8_t> KeepingGame() {
    TestGame game;
    game.header.infoFlags = 0x8000;  // the collector is on
    datafile::ObjectDefinition thing;
    thing.name = "ObjThing";
    datafile::ObjectDefinition controller;
    controller.name = "ObjController";
    controller.events = {{EVENT_CREATE, 0, 0}, {EVENT_STEP, 0, 1}};
    datafile::ObjectDefinition watcher;
    watcher.name = "ObjWatcher";
    watcher.events = {{EVENT_STEP, 0, 2}};
    game.objects = {thing, controller, watcher};
    game.rooms = {TestRoom("room0", {1}, 100001), TestRoom("room1", {2}, 100002)};
    game.header.roomOrder = {0, 1};
    return game.Build();
}

TEST(InstanceObjectsGame, KeptInstanceValuesReadAsDestroyedAfterTheirRoomAndEveryCollection) {
    TestGameFunctions = kFunctions;
    EventLog.clear();
    g_step = 0;
    RunnerHarness harness(KeepingGame(), KeepingLink, {"-headless"});
    ASSERT_TRUE(harness.Started());
    ASSERT_TRUE(Instance_ObjectResults);
    for (int32_t frame = 0; frame < 4; ++frame) {
        harness.RunFrames(1);
        for (int32_t g = 0; g < GC_GENERATION_COUNT; ++g) GC_Collect(g, 100 + frame * GC_GENERATION_COUNT + g, true);
    }
    const std::string gone = "object 0 \"\"";
    const std::vector<std::string> expected = {
        "created object 1 \"\", find 5: number -4",
        "room0 " + gone + ", 2 left",
        "room1 " + gone + ", " + gone + ", " + gone,
        "room1 " + gone + ", " + gone + ", " + gone,
    };
    EXPECT_EQ(EventLog, expected);
    EXPECT_EQ(harness.End(), 0);
    EXPECT_FALSE(Instance_ObjectResults) << "the collector's shut-down ends instance objects";
}

}  // namespace instance_objects_game_test
