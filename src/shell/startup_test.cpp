#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <vector>

#include "core/object_base.h"
#include "core/shared_string.h"
#include "core/timing.h"
#include "data_file_writer.h"
#include "datafile/game_data_header.h"
#include "graphics/testing/test_device.h"
#include "platform/game_window.h"
#include "header_writer.h"
#include "room_writer.h"
#include "shell/frame_loop.h"
#include "shell/startup.h"
#include "shell/testing/runner_harness.h"
#include "world/run_state.h"

namespace startup_test {

VariableRecord* g_noVariables[] = {nullptr};
BuiltinSlot* g_noSlots[] = {nullptr};

void EmptyLink(CompiledCodeLink* link) {
    *link = CompiledCodeLink{nullptr, 0, 0, 0, 0, g_noVariables, g_noSlots, nullptr, nullptr};
}

std::vector<uint8_t> OneRoomGame(std::vector<uint32_t> roomOrder = {0}, uint32_t infoFlags = 0) {
    datafile::DataFileWriter writer;
    datafile::HeaderInfo header;
    header.infoFlags = infoFlags;
    header.gameName = "harness_game";
    header.windowWidth = 64;
    header.windowHeight = 48;
    header.roomOrder = std::move(roomOrder);
    datafile::WriteHeader(writer, header);
    datafile::RoomInfo room;
    room.name = "room0";
    datafile::WriteRooms(writer, {room});
    return writer.Build();
}

TEST(StartUp, MarkersComeInOrderAndTheGameRuns) {
    RunnerHarness harness(OneRoomGame(), EmptyLink);
    ASSERT_TRUE(harness.Started());
    harness.RunFrames(3);
    const std::string log = harness.ConsoleLog();
    const char* markers[] = {"Create Error Form\n", "*     Quib Games Runner v1.0(999)[r32908]    *",
                             "Get Resolution\n", "Create Window\n", "Init Graphics\n", "IO Init\n",
                             "Process Messages\n", "Splash!\n", "Start Frame\n", "Part Create Textures\n",
                             "Debug Init Remote Interface\n", "VM Init\n", "Create Score Form\n",
                             "Create Load Form\n", "Do The Work\n", "Finished PrepareGame() \n", "Run_Start\n"};
    size_t at = 0;
    for (const char* marker : markers) {
        const size_t found = log.find(marker, at);
        ASSERT_NE(found, std::string::npos) << marker;
        at = found;
    }
    EXPECT_EQ(harness.End(), 0);
}

// A game with no first room to enter does not start: it ends with status 1 and says why, and never enters the
// main loop (where it would run for ever with no room).
TEST(StartUp, AGameWithoutAFirstRoomFailsToStartAndSaysWhy) {
    const struct {
        std::vector<uint32_t> order;
        const char* reason;
    } cases[] = {
        {{}, "No room to start: the room order is empty\n"},
        {{7}, "Unexisting room number: 7\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        RunnerHarness harness(OneRoomGame(c.order), EmptyLink);
        EXPECT_FALSE(harness.Started());
        const std::string log = harness.ConsoleLog();
        EXPECT_NE(log.find(c.reason), std::string::npos) << log;
        EXPECT_EQ(log.find("Entering main loop."), std::string::npos) << log;
        EXPECT_EQ(harness.End(), 1);
    }
}

// The splash waits on the sleep's clock between its frames: this clock has always passed the wait, and the first
// wait is interrupted as Ctrl+C does.
int64_t g_sleepClock = 0;
bool g_interrupted = false;
int64_t LongPastEveryWait() { return g_sleepClock += 1000000; }
void InterruptTheFirstWait(int64_t) {
    if (!g_interrupted) std::raise(SIGINT);
    g_interrupted = true;
}

// One interrupt while the splash shows ends the start: the game never enters its first room and the pass ends as
// a quit in the main loop does. It was lost once, the start going on into the game until a second one. A quit left
// from before the start (the end of a pass posts one) is not taken for one.
TEST(StartUp, AnInterruptDuringTheSplashEndsTheStart) {
    if (!TestDevice_Ensure()) GTEST_SKIP() << "no OpenGL device";
    const struct {
        bool quitLeftBefore, interrupted;
        bool started;
    } cases[] = {{true, false, true}, {false, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "quit left " << c.quitLeftBefore << ", interrupted " << c.interrupted);
        if (c.quitLeftBefore) Window_PostQuit();
        g_interrupted = !c.interrupted;
        Timing_SetSleepSeam(LongPastEveryWait, InterruptTheFirstWait);
        RunnerHarness harness(OneRoomGame({0}, kInfoBuiltinSplash), EmptyLink);
        Timing_SetSleepSeam(nullptr, nullptr);
        EXPECT_TRUE(g_interrupted);
        EXPECT_EQ(harness.Started(), c.started);
        const std::string log = harness.ConsoleLog();
        EXPECT_NE(log.find("Splash!\n"), std::string::npos) << log;
        EXPECT_EQ(log.find("Entering main loop.") != std::string::npos, c.started) << log;
        EXPECT_EQ(harness.End(), 0);
    }
}

void ThreeGlobalsLink(CompiledCodeLink* link) {
    *link = CompiledCodeLink{nullptr, 0, 3, 2, 0, g_noVariables, g_noSlots, nullptr, nullptr};
}

TEST(StartUp, ThePassHoldsTheGameGlobalsAndTheHealthCaptionPrefix) {
    {
        RunnerHarness harness(OneRoomGame(), ThreeGlobalsLink);
        ASSERT_TRUE(harness.Started());
        ASSERT_NE(GlobalObject, nullptr);
        ASSERT_NE(run::captionHealth, nullptr);
        EXPECT_STREQ(run::captionHealth->text, "Health: ");
        EXPECT_EQ(run::captionScore, nullptr);
        EXPECT_EQ(GlobalObject->objectKind, OBJECT_KIND_PLAIN);
        EXPECT_GE(GlobalObject->slotCount, 3);
        EXPECT_EQ(harness.End(), 0);
    }
    EXPECT_EQ(GlobalObject, nullptr);
    EXPECT_EQ(run::captionHealth, nullptr);
}

TEST(FramePacing, RefreshRateMatchingDecidesSleepAndBlanks) {
    struct Case {
        float refresh;
        int32_t speed;
        bool vsync;
        int64_t wait;
        int32_t blanks;
    };
    const Case cases[] = {
        {60.0f, 60, false, 0, 1},       // a whole multiple: the present paces the frame
        {120.0f, 60, true, 0, 2},
        {144.0f, 60, true, 16666, 1},   // 2.4: the frame sleeps, blanks stay at the vsync setting
        {300.0f, 60, false, 16666, 0},  // n = 5 is not below 5
    };
    for (const Case& c : cases) {
        const FramePacing pacing = Frame_Pace(c.speed, 0, c.refresh, c.vsync, true, true);
        EXPECT_EQ(pacing.wait, c.wait) << c.refresh;
        EXPECT_EQ(pacing.vblankCount, c.blanks) << c.refresh;
    }
    EXPECT_EQ(Frame_Pace(1, 0, 60.0f, false, false, true).wait, 1000000);
    EXPECT_EQ(Frame_Pace(60, 50000, 60.0f, false, false, true).wait, 0);
}

TEST(AtSignFiles, MoveIntoFoldersAndRefuseEscapes) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "at_sign_files_test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "z@dir");
    for (const char* name : {"x@y.dat", "a@b@c.txt", "..@evil.txt", "a@@b.txt", "plain.txt"}) {
        std::ofstream(folder / name) << "1";
    }
    std::filesystem::create_symlink(folder / "plain.txt", folder / "l@link.txt");
    Win32_MoveAtPathFiles(folder.string());
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "x" / "y.dat"));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "a" / "b" / "c.txt"));
    EXPECT_TRUE(std::filesystem::exists(folder / "..@evil.txt"));
    EXPECT_TRUE(std::filesystem::exists(folder / "a@@b.txt"));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "z@dir"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "l@link.txt"));
    EXPECT_FALSE(std::filesystem::exists(folder.parent_path() / "evil.txt"));
    std::filesystem::remove_all(folder);
}

}  // namespace startup_test
