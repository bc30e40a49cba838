// Instance queries and activation end to end, run headless: a controller creates three instances, deactivates
// the one inside a region and logs the count and the nearest instance each step; in the third step it asks for
// the room after the last one, which ends the run with a fatal error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_code.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"
#include "world/object.h"

namespace queries_game_test {

const kzl::Builtin instance_create_depth("instance_create_depth");
const kzl::Builtin instance_deactivate_region("instance_deactivate_region");
const kzl::Builtin instance_number("instance_number");
const kzl::Builtin instance_nearest("instance_nearest");
const kzl::Builtin room_goto_next("room_goto_next");

constexpr int32_t kThing = 0;
int32_t g_step = 0;

void ControllerCreate(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjController_Create_0");
    for (const double x : {10.0, 100.0, 200.0}) instance_create_depth(s, x, 10.0, 0.0, kThing);
    instance_deactivate_region(s, 0.0, 0.0, 50.0, 50.0, true, false);
}

void ControllerStep(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjController_Step_0");
    ++g_step;
    EventLog.push_back(std::to_string(g_step) + ": " +
                       std::to_string(static_cast<int>(instance_number(s, kThing).Real())) + " nearest " +
                       std::to_string(static_cast<int>(instance_nearest(s, 0.0, 0.0, kThing).Real())));
    if (g_step == 3) room_goto_next(s);
}

constexpr CompiledFunction kFunctions[] = {
    {"kzl_Object_ObjController_Create_0", ControllerCreate, nullptr},
    {"kzl_Object_ObjController_Step_0", ControllerStep, nullptr},
};

std::vector<uint8_t> ControllerGame() {
    TestGame game;
    game.header.roomOrder = {0};
    datafile::ObjectDefinition thing;
    thing.name = "ObjThing";
    datafile::ObjectDefinition controller;
    controller.name = "ObjController";
    controller.events = {{EVENT_CREATE, 0, 0}, {EVENT_STEP, 0, 1}};
    game.objects = {thing, controller};
    datafile::RoomInfo room = TestRoom("room0", {1}, 100001);
    room.width = 640;
    room.height = 480;
    room.instances[0].x = 300;
    room.instances[0].y = 300;
    game.rooms = {room};
    return game.Build();
}

TEST(QueriesGame, CountsAndNearestFollowTheDeactivationAndTheLastRoomEndsTheRun) {
    TestGameFunctions = kFunctions;
    EventLog.clear();
    g_step = 0;
    RunnerHarness harness(ControllerGame(), TestGame_Link, {"-headless"});
    ASSERT_TRUE(harness.Started());
    harness.RunFrames(5);
    // The instance at (10, 10) is deactivated: two remain, and the one at (100, 10) is the nearest to (0, 0).
    const std::vector<std::string> expected = {"1: 2 nearest 100102", "2: 2 nearest 100102", "3: 2 nearest 100102"};
    EXPECT_EQ(EventLog, expected) << "no step after the fatal room change";
    EXPECT_NE(harness.ConsoleLog().find("Moving to next room after the last room."), std::string::npos);
    EXPECT_EQ(harness.End(), 1) << "a fatal error ends the run with 1";
}

}  // namespace queries_game_test
