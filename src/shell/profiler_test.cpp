/*
 * Drives the profiler through whole frames on a clock that moves only when a test adds to it, so
 * times can be compared exactly. The fixture sets that clock and plays a fixed frame of nested
 * sections, and it frees the profiler after each test because its state is global. The results are
 * read both ways, from the text report and from the debugger's words.
 */
#include "shell/profiler.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/profiler_link.h"
#include "core/runner_globals.h"
#include "files/testing/temp_sandbox.h"

namespace profiler_test {

int64_t fakeNow = 0;
int64_t FakeClock() { return fakeNow; }

class ProfilerTest : public testing::Test {
protected:
  void SetUp() override {
    fakeNow = 10000000;
    Profiler::SetClock(FakeClock);
    runner::GameFilePath = "/games/kzl/data.win";
  }
  void TearDown() override {
    Profiler::Free();
    Profiler::SetClock(nullptr);
    runner::GameFilePath.clear();
  }

  // A section entered and left as the runner's sections are (only while the
  // profiler is on), taking the given microseconds.
  static void Section(ProfilerSection section, int64_t micros) {
    // The scope needs its name: an unnamed object would pop at once, before the clock moves, and
    // the section would count 0 us.
    const ProfileSection scope(section);
    fakeNow += micros;
  }

  // One frame: a step of 1000 us in which HandleStep is reached directly (300
  // us) and from inside HandleAlarm (200 us of its 400 us); the frame takes
  // 2000 us.
  static void Frame() {
    Profiler::BeginFrame();
    Profiler::BeginStep();
    fakeNow += 100;
    Section(kPS_HandleStep, 300);
    {
      // The block ends the alarm's scope before the step's last 200 us, so the alarm takes 100 +
      // 200 + 100 = 400 us.
      const ProfileSection alarm(kPS_HandleAlarm);
      fakeNow += 100;
      Section(kPS_HandleStep, 200);
      fakeNow += 100;
    }
    fakeNow += 200;
    Profiler::EndStep();
    fakeNow += 1000;
    Profiler::EndFrame();
  }

  TempSandbox m_sandbox;
};

std::string Row(const char *name, double msPerFrame, double msPerCall,
                double callsPerFrame) {
  char line[256];
  std::snprintf(line, sizeof line, "%-50s %-12.3f %-12.3f %.3f\n", name,
                msPerFrame, msPerCall, callsPerFrame);
  return line;
}

TEST_F(ProfilerTest, DumpListsEveryMarkerOnceWithTheSumsOfItsPaths) {
  const std::string path = m_sandbox.Root() + "/profile.txt";
  Profiler::Init(path.c_str(), 5, true);
  Frame();
  Frame();
  Profiler::DumpIfRequested();

  // HandleStep's two paths add up to 300 + 200 = 500 us and 2 calls a frame, hence 0.5 ms per
  // frame and 0.25 ms per call. The nested 200 us also stay within HandleAlarm's 0.4 ms.
  const std::string expected = "/games/kzl/data.win (Linux)\n"
                               "Frame Count:                   2\n"
                               "Frame total ms:                4\n"
                               "Average frame time(ms):        2.00\n"
                               "Average step time(ms):         1.00\n"
                               "\n"
                               "CALL                                           "
                               "    MS/FRAME     MS/CALL      CALLS/FRAME\n"
                               "[DoAStep]                                      "
                               "    1.000        1.000        1.000\n" +
                               Row("[HandleStep]", 0.5, 0.25, 2.0) +
                               Row("[HandleAlarm]", 0.4, 0.4, 1.0);
  EXPECT_EQ(TempSandbox::Read(path), expected);
}

TEST_F(ProfilerTest, DumpsAtTheFirstFrameEndThenAfterTheInterval) {
  Profiler::Init("profile.txt", 5, true);
  const std::string path = Profiler::DumpPath();
  EXPECT_EQ(path, m_sandbox.SaveFolder() + "profile.txt");

  // Removing the file after each look means that the next true answer can only come from a new
  // dump.
  const auto dumped = [&] {
    const bool exists = std::filesystem::exists(path);
    std::filesystem::remove(path);
    return exists;
  };
  Frame();
  EXPECT_TRUE(dumped()) << "first frame";
  fakeNow += 2000000;
  Frame();
  EXPECT_FALSE(dumped()) << "2 s later";
  // The first dump fell at 10.002 s on the fake clock and the second frame ended at 12.004 s, so
  // 2.996 s and a 2 ms frame lead to 15.002 s: the interval includes its edge.
  fakeNow += 2996000; // the frame ends exactly 5 s after the last dump
  Frame();
  EXPECT_TRUE(dumped()) << "5 s later";
  Frame();
  EXPECT_FALSE(dumped());
  Profiler::DumpIfRequested();
  EXPECT_TRUE(dumped()) << "end of the run";
}

TEST_F(ProfilerTest, NothingIsRecordedWhilePausedOrWithoutADumpFile) {
  Profiler::Init(nullptr, 0, true);
  Profiler::BeginFrame();
  EXPECT_FALSE(Profiler_On) << "not enabled without a dump file or a debugger";
  Profiler::EndFrame();

  Profiler::SetEnabled(true);
  Frame();
  Profiler::SetPaused(true);
  Frame();
  Frame();
  std::vector<uint8_t> words;
  Profiler::WriteToBuffer(words);
  int32_t frames = 0;
  ASSERT_GE(words.size(), 4u);
  std::memcpy(&frames, words.data(), 4);
  EXPECT_EQ(frames, 1);
}

TEST_F(ProfilerTest, BufferForTheDebuggerHoldsTheTreeAndResetsIt) {
  // The last argument has to be false, as true would turn off the per-frame capture checked from
  // word 30 on.
  Profiler::Init(nullptr, 0, false);
  Profiler::SetEnabled(true);
  std::vector<uint8_t> bytes;
  Profiler::WriteToBuffer(bytes);
  EXPECT_EQ(bytes, std::vector<uint8_t>(4, 0)) << "no frame counted yet";

  Frame();
  bytes.clear();
  Profiler::WriteToBuffer(bytes);
  std::vector<uint32_t> words(bytes.size() / 4);
  std::memcpy(words.data(), bytes.data(), words.size() * 4);
  float totals[3];
  std::memcpy(totals, &words[1], sizeof totals);
  EXPECT_EQ(words[0], 1u);
  EXPECT_EQ(totals[0], 2.0f);
  EXPECT_EQ(totals[1], 1.0f);
  EXPECT_EQ(totals[2], 0.0f);
  // Root, DoAStep, HandleStep under it, HandleAlarm after it, HandleStep under
  // HandleAlarm.
  ASSERT_EQ(words[4], 5u);
  // Each row is one node: marker, calls, microseconds, first child and next sibling, with
  // 0xFFFFFFFF for none. Node 2 has no child and leads on to node 3, whose child is node 4, so
  // marker 600004 stands twice, once for each path.
  const std::vector<uint32_t> tree = {
      0,      0, 0,    1,          0xFFFFFFFF, //
      600021, 1, 1000, 2,          0xFFFFFFFF, //
      600004, 1, 300,  0xFFFFFFFF, 3,          //
      600008, 1, 400,  4,          0xFFFFFFFF, //
      600004, 1, 200,  0xFFFFFFFF, 0xFFFFFFFF,
  };
  EXPECT_EQ(std::vector<uint32_t>(words.begin() + 5, words.begin() + 30), tree);
  ASSERT_EQ(words[30], 1u) << "frames captured";
  EXPECT_EQ(words[31],
            2000u); // the frame's time, then its step time and node count
  EXPECT_EQ(words[32], 1000u);
  EXPECT_EQ(words[33], 5u);
  // The captured frame adds 3 words for each of its 5 nodes after word 33, which makes 49 in all.
  EXPECT_EQ(words.size(), 34u + 5 * 3);

  bytes.clear();
  Profiler::WriteToBuffer(bytes);
  EXPECT_EQ(bytes.size(), 4u) << "counters were reset";
}

} // namespace profiler_test
