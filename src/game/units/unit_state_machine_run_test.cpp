// A unit whose Create event asks for "no state", run headless: the error line reaches the console log, and the
// unit rests where it stood.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"
#include "game/units/unit_state_machine.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"
#include "world/object.h"

namespace unit_state_machine_run_test {

using kzl::Value;

// Each step: _UState, _PState, speed and x.
std::vector<std::vector<double>> Seen;

// Sets the variables that the logging and the state change rely on, then asks for state 0 while
// the unit is moving.
void UnitCreate(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjUnit_Create_0");
    s.Global(var::MsgLog) = 2;
    s.Global(var::LogOnFile) = 0;
    s.Global(var::RoomHeartBeat) = 3;
    s.Global(var::CfgStatStartTime) = 0;
    // With Debug off the transition check does not run, so SetUState logs only the undefined
    // state.
    s.Global(var::Debug) = 0;
    s.Self(var::_Tag) = "fox";
    s.Self(var::_SignalSnapped) = 1;
    s.Self(var::_UState) = 4;
    s.Self(var::_PState) = 4;
    // A unit that was not stopped would leave x 32 in the recorded steps.
    s.SetVar(builtin_var::speed, 2);
    kzl::CallScript(s, kzl_Script_SetUState, 0);
}

// Creation is over before the first step, so each row shows the state that SetUState left behind.
void UnitStep(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjUnit_Step_0");
    Seen.push_back({Value(s.Self(var::_UState)).Real(), Value(s.Self(var::_PState)).Real(),
                    s.Var(builtin_var::speed).Real(), s.Var(builtin_var::x).Real()});
}

// The order counts: the last number of each ObjectEvent in the test, 0 for create and 1 for step,
// matches the position here.
constexpr CompiledFunction kUnitFunctions[] = {
    {"kzl_Object_ObjUnit_Create_0", UnitCreate, nullptr},
    {"kzl_Object_ObjUnit_Step_0", UnitStep, nullptr},
};

TEST(UnitStateMachineRun, NoStateAtCreationIsLoggedAndTheUnitRests) {
    Seen.clear();
    TestGame game;
    datafile::ObjectDefinition unit;
    unit.name = "ObjUnit";
    unit.events = {datafile::ObjectEvent{EVENT_CREATE, 0, 0}, datafile::ObjectEvent{EVENT_STEP, 0, 1}};
    game.objects = {unit};
    // The instance gets the id 100001, which the expected log line repeats.
    datafile::RoomInfo room = TestRoom("room0", {0}, 100001);
    room.instances[0].x = 32;
    room.instances[0].y = 16;
    game.rooms = {room};
    game.header.roomOrder = {0};
    // Set before the harness is built, since the harness is handed RunLink to start the game with.
    game_testing::RunFunctions = kUnitFunctions;
    RunnerHarness harness(game.Build(), game_testing::RunLink, {"-headless"});
    ASSERT_TRUE(harness.Started());
    harness.RunFrames(3);
    const std::string& log = harness.ConsoleLog();
    // Only the head up to "T:" is matched, so the test does not depend on the time printed after
    // it. The second search begins at this position and cannot be satisfied by earlier output.
    const size_t line = log.find("*ERR* F:3 T:");
    ASSERT_NE(line, std::string::npos) << log;
    EXPECT_NE(log.find(" - [@SetUState() Undefined State: ] [0] [ by ] [fox] [ Id: ] [100001] [ Snap:] [1] "
                       "[ @XY[32,16]] \n",
                       line),
              std::string::npos)
        << log;
    // Three frames give three steps, each with rest (1), the state it left (4), no speed and the x
    // of the room's instance.
    ASSERT_EQ(Seen.size(), 3u);
    for (const std::vector<double>& step : Seen) EXPECT_EQ(step, (std::vector<double>{1, 4, 0, 32}));
    harness.End();
}

}  // namespace unit_state_machine_run_test
