// A game run with -profiledump: the report written at the end of the run holds
// the step and drawing sections that every frame passed through, the event
// code that ran and the built-ins it called.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>

#include "core/testing/builtin_calls.h"
#include "files/testing/temp_sandbox.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"

namespace profiler_game_test {

TestGame OneRoomGame() {
  TestGame game;
  game.rooms = {TestRoom("room0", {}, 100001)};
  game.header.roomOrder = {0};
  return game;
}

// The calls per frame of the report line whose name is given; -1 when there is
// no such line.
double CallsPerFrame(const std::string &report, const std::string &name) {
  std::istringstream lines(report);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(name + " ", 0) != 0)
      continue;
    double msPerFrame = 0, msPerCall = 0, callsPerFrame = 0;
    if (std::sscanf(line.c_str() + name.size(), "%lf %lf %lf", &msPerFrame,
                    &msPerCall, &callsPerFrame) == 3) {
      return callsPerFrame;
    }
  }
  return -1;
}

// The dump asked for on the command line is written whatever the data file's
// debug byte (the game's own file has 1).
TEST(ProfilerGame, ProfileDumpReportsTheStepAndDrawSections) {
  for (const uint8_t debugByte : {0, 1}) {
    SCOPED_TRACE(debugByte);
    TempSandbox sandbox;
    const std::string report = sandbox.Root() + "/profile.txt";
    TestGameFunctions = {};
    TestGame game = OneRoomGame();
    game.header.debugBuildByte = debugByte;
    {
      RunnerHarness harness(game.Build(), TestGame_Link,
                            {"-headless", "-profiledump", report, "5"});
      ASSERT_TRUE(harness.Started());
      harness.RunFrames(120);
      harness.End();
    }
    const std::string text = TempSandbox::Read(report);
    ASSERT_NE(text, "<missing>");
    EXPECT_NE(text.find("Frame Count:"), std::string::npos) << text;
    for (const char *section : {"[DoAStep]", "[HandleStep]", "[DrawRoom]"}) {
      EXPECT_GT(CallsPerFrame(text, section), 0.0) << section << "\n" << text;
    }
    EXPECT_DOUBLE_EQ(CallsPerFrame(text, "[DoAStep]"), 1.0);
    EXPECT_DOUBLE_EQ(CallsPerFrame(text, "[HandleStep]"), 3.0);
  }
}

// The step event calls a built-in twice.
void StepCallsABuiltin(CInstance *self, CInstance *) {
  for (int i = 0; i < 2; ++i) {
    core_testing::CallByName<core_testing::Result>("random_get_seed", {}, self);
  }
}

constexpr CompiledFunction kStepFunctions[] = {
    {"kzl_Object_ObjCounter_Step_0", StepCallsABuiltin, nullptr},
};

TEST(ProfilerGame, ProfileDumpListsTheEventCodeAndTheBuiltInsItCalls) {
  TempSandbox sandbox;
  const std::string report = sandbox.Root() + "/profile.txt";
  TestGame game = OneRoomGame();
  datafile::ObjectDefinition object;
  object.name = "ObjCounter";
  object.events = {datafile::ObjectEvent{3, 0, 0}};
  game.objects = {object};
  game.rooms = {TestRoom("room0", {0}, 100001)};
  TestGameFunctions = kStepFunctions;
  {
    RunnerHarness harness(game.Build(), TestGame_Link,
                          {"-headless", "-profiledump", report, "5"});
    ASSERT_TRUE(harness.Started());
    harness.RunFrames(30);
    harness.End();
  }
  TestGameFunctions = {};
  const std::string text = TempSandbox::Read(report);
  EXPECT_DOUBLE_EQ(CallsPerFrame(text, "kzl_Object_ObjCounter_Step_0"), 1.0)
      << text;
  EXPECT_DOUBLE_EQ(CallsPerFrame(text, "random_get_seed"), 2.0) << text;
}

} // namespace profiler_game_test
