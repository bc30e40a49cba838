// The overlay's tap sequences and menu on a 640 x 480 window (cells of 64 x 48), and a game run with the timing bars
// on: every frame ends the overlay's frame with the step's markers in it and measures the rate; the audio pages.
#include "shell/debug_overlay_frame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "audio/audio_debug.h"
#include "core/memory_manager.h"
#include "core/runner_globals.h"
#include "graphics/debug_overlay.h"
#include "graphics/device.h"
#include "graphics/readback.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"
#include "world/camera.h"

namespace debug_overlay_frame_test {

constexpr float kWidth = 640.0f, kHeight = 480.0f;

class DebugOverlayTaps : public testing::Test {
protected:
    void SetUp() override {
        runner::DebugMask = 0;
        tapSequenceCounter = 0;
    }
    void TearDown() override { runner::DebugMask = 0; }

    // A release at the middle of a cell.
    static void Tap(int32_t column, int32_t row) { DebugOverlay_HandleTap(column * 64 + 32, row * 48 + 24, kWidth, kHeight); }
    static void TapSequence(const TapCell* cells, int32_t length) {
        for (int32_t i = 0; i < length; ++i) Tap(cells[i].column, cells[i].row);
    }
};

TEST_F(DebugOverlayTaps, TheBannerOpensOnlyOnItsSequenceInOrder) {
    TapSequence(kBannerSequence, kBannerSequenceLength - 1);
    EXPECT_EQ(runner::DebugMask, 0u);
    EXPECT_EQ(tapSequenceCounter, kBannerSequenceLength - 1);
    Tap(4, 8);
    EXPECT_EQ(runner::DebugMask, 1u);
    EXPECT_EQ(tapSequenceCounter, 0);

    runner::DebugMask = 0;
    Tap(7, 2);  // the second entry first
    EXPECT_EQ(tapSequenceCounter, 0);
    TapSequence(kBannerSequence, kBannerSequenceLength);
    EXPECT_EQ(runner::DebugMask, 1u);
}

TEST_F(DebugOverlayTaps, TolerancesOffGridTapsAndMisses) {
    // Entry 1 is (7, 2) with a tolerance of 2: (9, 4) is inside it, (9, 5) is not.
    Tap(3, 6);
    Tap(9, 4);
    EXPECT_EQ(tapSequenceCounter, 2);
    DebugOverlay_HandleTap(-100, 100, kWidth, kHeight);  // off the grid: the counter stays
    DebugOverlay_HandleTap(300, 480, kWidth, kHeight);
    EXPECT_EQ(tapSequenceCounter, 2);
    Tap(9, 5);  // a miss starts over without counting as a first tap
    EXPECT_EQ(tapSequenceCounter, 0);
    Tap(9, 5);
    EXPECT_EQ(tapSequenceCounter, 0);
}

TEST_F(DebugOverlayTaps, TheMenuFollowsTheBannerAndToggles) {
    TapSequence(kBannerSequence, kBannerSequenceLength);
    TapSequence(kMenuSequence, kMenuSequenceLength);  // the shared counter starts the menu from its first entry
    EXPECT_EQ(runner::DebugMask, 1u | 8u);

    DebugOverlay_HandleTap(40, 15, kWidth, kHeight);  // FPS
    EXPECT_EQ(runner::DebugMask, 1u | 2u | 8u);
    DebugOverlay_HandleTap(40, 35, kWidth, kHeight);  // AUDIO
    EXPECT_EQ(runner::DebugMask, 1u | 2u | 8u | 0x10u);
    DebugOverlay_HandleTap(10, 35, kWidth, kHeight);  // the audio field's bounds are exclusive
    EXPECT_EQ(runner::DebugMask, 1u | 2u | 8u | 0x10u);

    // CLOSE hides the banner and the menu and keeps the toggles; the same release is then tried on the menu.
    tapSequenceCounter = 3;
    DebugOverlay_HandleTap(600, 88, kWidth, kHeight);
    EXPECT_EQ(runner::DebugMask, 2u | 0x10u);
    EXPECT_EQ(tapSequenceCounter, 0);
}

TEST(DebugOverlayGame, EveryFrameEndsTheOverlayFrameWithTheStepMarkers) {
    TestGameFunctions = {};
    TestGame game;
    game.rooms = {TestRoom("room0", {}, 100001)};
    game.header.roomOrder = {0};
    RunnerHarness harness(game.Build(), TestGame_Link, {"-headless"});
    ASSERT_TRUE(harness.Started());
    runner::DebugMask = 2;  // the timing bars and the rate, as show_debug_overlay(true) sets them
    const int32_t framesBefore = renderedFrameCount;
    harness.RunFrames(5);
    EXPECT_EQ(renderedFrameCount - framesBefore, 5);
    EXPECT_GT(lastFrameRate, 0.0f);
    std::set<std::string> names;
    for (int32_t i = 0; i < DebugTimer_MarkerCount(); ++i) names.insert(DebugTimer_Marker(i).name);
    for (const char* name : {"Total", "Garbage Collector", "IO&Quib", "Update", "Draw", "Scroll"}) {
        EXPECT_TRUE(names.count(name) == 1) << name;
    }
    harness.End();
    runner::DebugMask = 0;
}

// White pixels of the back buffer in the band where the audio pages write their first lines.
int32_t WhiteInTheAudioBand() {
    constexpr int32_t kWidth = 160, kHeight = 16;
    uint8_t* block = GR_ReadBackBuffer(0, 98, kWidth, kHeight);
    if (block == nullptr) return -1;
    int32_t white = 0;
    for (int32_t i = 0; i < kWidth * kHeight; ++i) {
        uint32_t pixel;
        std::memcpy(&pixel, block + 4 * i, 4);
        if (pixel == 0xFFFFFFFFu) ++white;
    }
    MemoryManager::Free(block);
    return white;
}

// The audio page lists the library's sources and the sync-group page the chosen group (here none: the count of
// groups); both write white text from (10, 100), which nothing else of this game draws. A suite of its own, so that
// its pixels are read in a process where no other game has drawn (CTest runs suites apart).
TEST(DebugOverlayAudioPages, DrawWhileTheirSwitchesAreOn) {
    TestGameFunctions = {};
    TestGame game;
    game.rooms = {TestRoom("room0", {}, 100001)};
    game.header.windowWidth = game.rooms[0].width = 320;
    game.header.windowHeight = game.rooms[0].height = 240;
    game.header.roomOrder = {0};
    RunnerHarness harness(game.Build(), TestGame_Link);
    ASSERT_TRUE(harness.Started());
    if (!GR_DeviceExists()) GTEST_SKIP() << "no OpenGL device";
    harness.RunFrames(1);
    EXPECT_EQ(WhiteInTheAudioBand(), 0);
    for (const uint32_t page : {kDebugOverlayAudio, kDebugOverlaySyncGroup}) {
        runner::DebugMask = page;
        harness.RunFrames(1);
        EXPECT_GT(WhiteInTheAudioBand(), 0) << page;
    }
    runner::DebugMask = 0;
    harness.End();
}

}  // namespace debug_overlay_frame_test
