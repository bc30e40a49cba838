// A game run with -profiledump: the report written at the end of the run holds
// the step and drawing sections that every frame passed through.

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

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

TEST(ProfilerGame, ProfileDumpReportsTheStepAndDrawSections) {
  TempSandbox sandbox;
  const std::string report = sandbox.Root() + "/profile.txt";
  TestGameFunctions = {};
  {
    RunnerHarness harness(OneRoomGame().Build(), TestGame_Link,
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

} // namespace profiler_game_test
