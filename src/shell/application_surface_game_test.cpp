// The application surface in a running game: it answers its size, copies whole and gives the GUI layer its size
// when the game set none; its two switches draw the room straight to the window or leave the surface for the game
// to draw; and the first read of it or of the screen in a step finds the last frame's pixels, also in a real window,
// whose swap loses the back buffer.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "core/game_code.h"
#include "core/memory_manager.h"
#include "graphics/device.h"
#include "graphics/readback.h"
#include "graphics/surface.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"
#include "sprites/sprite.h"
#include "sprites/sprite_table.h"
#include "world/object.h"
#include "world/room_draw.h"

namespace application_surface_game_test {

constexpr int32_t kWidth = 160, kHeight = 120;
constexpr double kWhite = 0xFFFFFF, kGrey = 0xC0C0C0, kBlue = 0xFF0000;  // as 0xBBGGRR
constexpr uint32_t kBlueShown = 0xFFFF0000u;  // RGBA bytes in memory
constexpr uint32_t kWhiteShown = 0xFFFFFFFFu, kGreyShown = 0xFFC0C0C0u;

kzl::Builtin application_surface_enable("application_surface_enable");
kzl::Builtin application_surface_draw_enable("application_surface_draw_enable");
kzl::Builtin surface_get_width("surface_get_width");
kzl::Builtin surface_get_height("surface_get_height");
kzl::Builtin surface_create("surface_create");
kzl::Builtin surface_copy("surface_copy");
kzl::Builtin surface_getpixel("surface_getpixel");
kzl::Builtin surface_save("surface_save");
kzl::Builtin surface_free("surface_free");
kzl::Builtin draw_surface_ext("draw_surface_ext");
kzl::Builtin draw_set_colour("draw_set_colour");
kzl::Builtin draw_rectangle("draw_rectangle");
kzl::Builtin draw_getpixel("draw_getpixel");
kzl::Builtin screen_save("screen_save");
kzl::Builtin sprite_create_from_surface("sprite_create_from_surface");
kzl::Builtin sprite_create_from_screen("sprite_create_from_screen");
kzl::Builtin file_exists("file_exists");

// What the game asks for at its start, and what its handlers saw.
struct Probe {
    bool surfaceOff = false;     // application_surface_enable(false)
    bool drawsSurface = false;   // application_surface_draw_enable(false), and the post-draw draws it at half size
    bool measures = false;       // the post-draw asks the surface's size and copies it
    double width = 0, height = 0;
    double copiedBlock = -1, copiedCorner = -1;  // pixels of a whole copy of the surface
};
Probe g_probe;

// One read of the surface or the screen, the first thing of a step; the answer is a colour, a sprite's frame count
// or whether the file exists.
enum class Read { kNone, kSurfacePixel, kSurfaceSprite, kSurfaceFile, kScreenPixel, kScreenSprite, kScreenFile };
Read g_read = Read::kNone;
double g_answer = -1;

void Create(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjProbe_Create_0");
    if (g_probe.surfaceOff) application_surface_enable(s, false);
    if (g_probe.drawsSurface) application_surface_draw_enable(s, false);
}

double FramesOf(double sprite) {
    const CSprite* made = Sprite_Get(static_cast<int32_t>(sprite));
    return made != nullptr ? made->frameCount : -1;
}

void Step(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjProbe_Step_0");
    const double surface = ApplicationSurfaceId;
    switch (std::exchange(g_read, Read::kNone)) {
        case Read::kNone: return;
        case Read::kSurfacePixel: g_answer = surface_getpixel(s, surface, 100.0, 50.0).Real(); return;
        case Read::kSurfaceSprite:
            g_answer = FramesOf(sprite_create_from_surface(s, surface, 0.0, 0.0, kWidth, kHeight, false, false, 0.0,
                                                           0.0).Real());
            return;
        case Read::kSurfaceFile:
            surface_save(s, surface, "surface.png");
            g_answer = file_exists(s, "surface.png").Real();
            return;
        case Read::kScreenPixel: g_answer = draw_getpixel(s, 100.0, 50.0).Real(); return;
        case Read::kScreenSprite:
            g_answer = FramesOf(sprite_create_from_screen(s, 0.0, 0.0, kWidth, kHeight, false, false, 0.0, 0.0).Real());
            return;
        case Read::kScreenFile:
            screen_save(s, "screen.png");
            g_answer = file_exists(s, "screen.png").Real();
            return;
    }
}

// The surface's size, and a whole copy of it read at the block and at the far corner.
void PostDraw(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjProbe_Draw_77");
    const double surface = ApplicationSurfaceId;
    if (g_probe.drawsSurface) {
        draw_surface_ext(s, surface, 80.0, 60.0, 0.5, 0.5, 0.0, kWhite, 1.0);
        return;
    }
    if (!g_probe.measures) return;
    g_probe.width = surface_get_width(s, surface).Real();
    g_probe.height = surface_get_height(s, surface).Real();
    const double copy = surface_create(s, kWidth, kHeight).Real();
    surface_copy(s, copy, 0.0, 0.0, surface);
    g_probe.copiedBlock = surface_getpixel(s, copy, 100.0, 50.0).Real();
    g_probe.copiedCorner = surface_getpixel(s, copy, kWidth - 1.0, kHeight - 1.0).Real();
    surface_free(s, copy);
}

// A filled rectangle from (10, 10) to (30, 30) of the GUI layer, whose size the game never sets.
void DrawGui(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjProbe_Draw_64");
    draw_set_colour(s, kBlue);
    draw_rectangle(s, 10.0, 10.0, 30.0, 30.0, false);
}

constexpr CompiledFunction kFunctions[] = {
    {"kzl_Object_ObjProbe_Create_0", Create, nullptr},
    {"kzl_Object_ObjProbe_Step_0", Step, nullptr},
    {"kzl_Object_ObjProbe_Draw_77", PostDraw, nullptr},
    {"kzl_Object_ObjProbe_Draw_64", DrawGui, nullptr},
};

// A 160 x 120 window showing a grey 160 x 120 room 1:1, with the white 16 x 16 block at (92, 42).
std::vector<uint8_t> ProbeGame() {
    datafile::ObjectDefinition probe;
    probe.name = "ObjProbe";
    probe.events = {{EVENT_CREATE, 0, 0}, {EVENT_STEP, 0, 1}, {kEventDraw, kDrawPost, 2}, {kEventDraw, kDrawGUI, 3}};
    return TestGame_OneTargetGame(probe);
}

// The window as shown, rows from the top.
std::vector<uint32_t> Shown() {
    uint8_t* block = GR_ReadBackBuffer(0, 0, kWidth, kHeight);
    if (block == nullptr) return {};
    const auto* p = reinterpret_cast<const uint32_t*>(block);
    std::vector<uint32_t> frame(p, p + static_cast<size_t>(kWidth) * kHeight);
    MemoryManager::Free(block);
    return frame;
}

uint32_t At(const std::vector<uint32_t>& frame, int32_t x, int32_t y) {
    return frame[static_cast<size_t>(y) * kWidth + x];
}

class ApplicationSurfaceGame : public testing::Test {
protected:
    void SetUp() override {
        TestGameFunctions = kFunctions;
        g_probe = Probe{};
        g_read = Read::kNone;
    }
};

TEST_F(ApplicationSurfaceGame, ItAnswersItsSizeCopiesWholeAndGivesTheGuiLayerItsSize) {
    g_probe.measures = true;
    RunnerHarness harness(ProbeGame(), TestGame_Link);
    ASSERT_TRUE(harness.Started());
    if (!GR_DeviceExists()) GTEST_SKIP() << "no OpenGL device";
    harness.RunFrames(2);
    EXPECT_EQ(g_probe.width, kWidth);
    EXPECT_EQ(g_probe.height, kHeight);
    EXPECT_EQ(g_probe.copiedBlock, kWhite);
    EXPECT_EQ(g_probe.copiedCorner, kGrey);
    const std::vector<uint32_t> frame = Shown();
    ASSERT_FALSE(frame.empty());
    int32_t blue = 0;
    for (uint32_t pixel : frame) blue += pixel == kBlueShown ? 1 : 0;
    EXPECT_EQ(blue, 21 * 21) << "the GUI rectangle, drawn in window pixels";
    EXPECT_EQ(At(frame, 20, 20), kBlueShown);
    EXPECT_EQ(harness.End(), 0);
}

// Switched off, the surface is freed and the room drawn straight to the window; left to the game, the surface is
// drawn where and as the game draws it, and the pass does not copy it.
TEST_F(ApplicationSurfaceGame, ItsSwitchesDrawTheRoomStraightToTheWindowOrLeaveTheSurfaceToTheGame) {
    for (const bool off : {true, false}) {
        SCOPED_TRACE(off ? "the surface switched off" : "the surface drawn by the game");
        g_probe = Probe{};
        g_probe.surfaceOff = off;
        g_probe.drawsSurface = !off;
        RunnerHarness harness(ProbeGame(), TestGame_Link);
        ASSERT_TRUE(harness.Started());
        if (!GR_DeviceExists()) GTEST_SKIP() << "no OpenGL device";
        harness.RunFrames(2);
        const std::vector<uint32_t> frame = Shown();
        ASSERT_FALSE(frame.empty());
        if (off) {
            EXPECT_FALSE(Surface_Exists(ApplicationSurfaceId));
            EXPECT_EQ(At(frame, 100, 50), kWhiteShown);
            EXPECT_EQ(At(frame, kWidth - 1, kHeight - 1), kGreyShown);
        } else {
            EXPECT_TRUE(Surface_Exists(ApplicationSurfaceId));
            // The block at half size from (80, 60): (126, 81) to (133, 88); the room's grey around it.
            EXPECT_EQ(At(frame, 129, 84), kWhiteShown);
            EXPECT_EQ(At(frame, 85, 65), kGreyShown);
            EXPECT_NE(At(frame, 100, 50), kWhiteShown) << "the pass copied the surface itself";
            EXPECT_NE(At(frame, 50, 50), kGreyShown) << "the pass copied the surface itself";
        }
        EXPECT_EQ(harness.End(), 0);
    }
}

// Each read, the first of its step after frames that only drew, answers the last frame: the block's white, a sprite
// of one frame, a file written.
void ExpectFirstReadsFindTheLastFrame(RunnerHarness& harness) {
    const struct {
        Read read;
        const char* what;
        double answer;
    } kReads[] = {
        {Read::kSurfacePixel, "surface_getpixel", kWhite},     {Read::kSurfaceSprite, "sprite_create_from_surface", 1},
        {Read::kSurfaceFile, "surface_save", 1},               {Read::kScreenPixel, "draw_getpixel", kWhite},
        {Read::kScreenSprite, "sprite_create_from_screen", 1}, {Read::kScreenFile, "screen_save", 1},
    };
    for (const auto& r : kReads) {
        harness.RunFrames(3);
        g_read = r.read;
        g_answer = -1;
        harness.RunFrames(1);
        EXPECT_EQ(g_answer, r.answer) << r.what;
    }
}

// Run by the x_server/ group under xvfb-run; in a whole run of the program SDL's video is offscreen.
TEST_F(ApplicationSurfaceGame, InARealWindowTheFirstReadInAStepFindsTheLastFrame) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X server (the x_server/ group gives one)";
    RunnerHarness::VideoDriver = "x11";
    RunnerHarness harness(ProbeGame(), TestGame_Link);
    RunnerHarness::VideoDriver = "offscreen";
    ASSERT_TRUE(harness.Started());
    if (std::string(SDL_GetCurrentVideoDriver()) != "x11") GTEST_SKIP() << "SDL's video is already offscreen";
    ASSERT_TRUE(GR_DeviceExists());
    ExpectFirstReadsFindTheLastFrame(harness);
    EXPECT_EQ(harness.End(), 0);
}

}  // namespace application_surface_game_test
