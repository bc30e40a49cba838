// A game's shader reading SV_Position in its room's draw (into the application surface) and in its Draw GUI (onto
// the screen), offscreen and in a real window: the pixel stage is green where both coordinates of the pixel's
// position lie below its uniform corner, red elsewhere, and Direct3D measures the position from the target's
// top-left with pixel centres at .5.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/game_code.h"
#include "graphics/device.h"
#include "graphics/testing/stage_bytecode.h"
#include "graphics/testing/tint_shader.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"
#include "shader_writer.h"
#include "world/object.h"
#include "world/room_draw.h"

namespace user_shader_game_test {

constexpr double kGreen = 0x00FF00, kRed = 0x0000FF;  // as 0xBBGGRR

kzl::Builtin shader_set("shader_set");
kzl::Builtin shader_reset("shader_reset");
kzl::Builtin shader_get_uniform("shader_get_uniform");
kzl::Builtin shader_set_uniform_f("shader_set_uniform_f");
kzl::Builtin draw_rectangle("draw_rectangle");
kzl::Builtin draw_getpixel("draw_getpixel");

// Where the window is read, and what it showed there once the game was asked to look.
struct Probe {
    double x, y;
    double seen = -1;
};
// The room's draw covers the left half with the corner at (32, 20); the GUI the right half, its corner at (112, 20).
std::vector<Probe> g_probes;
bool g_look = false;

// The left or right half of the 160 x 120 window, drawn under the shader with its corner at (x, 20).
void DrawHalf(kzl::Scope& s, double left, double corner) {
    shader_set(s, 0.0);
    shader_set_uniform_f(s, shader_get_uniform(s, 0.0, "corner"), corner, 20.0);
    draw_rectangle(s, left, 0.0, left + 80.0, 120.0, false);
    shader_reset(s);
}

void Step(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjShaded_Step_0");
    if (!g_look) return;
    g_look = false;
    for (Probe& p : g_probes) p.seen = draw_getpixel(s, p.x, p.y).Real();
}

void Draw(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjShaded_Draw_0");
    DrawHalf(s, 0.0, 32.0);
}

void DrawGui(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjShaded_Draw_64");
    DrawHalf(s, 80.0, 112.0);
}

constexpr CompiledFunction kFunctions[] = {
    {"kzl_Object_ObjShaded_Step_0", Step, nullptr},
    {"kzl_Object_ObjShaded_Draw_0", Draw, nullptr},
    {"kzl_Object_ObjShaded_Draw_64", DrawGui, nullptr},
};

// The one-target game (a 160 x 120 window showing its room 1:1) with the shader 0: the matrix vertex stage and the
// position pixel stage, whose uniform "corner" is a float2.
std::vector<uint8_t> ShadedGame() {
    datafile::ObjectDefinition object;
    object.name = "ObjShaded";
    object.events = {{EVENT_STEP, 0, 0}, {kEventDraw, kDrawNormal, 1}, {kEventDraw, kDrawGUI, 2}};
    TestGame game;
    game.header.roomOrder = {0};
    game.header.windowWidth = 160;
    game.header.windowHeight = 120;
    game.objects = {object};
    datafile::RoomInfo room = TestRoom("room0", {0}, 100001);
    room.width = 160;
    room.height = 120;
    datafile::ShaderStageInfo pixel;
    pixel.constantBuffers = {{"Globals", 0, 16}};
    pixel.uniforms = {{"corner", 0, 0, 8, 3, 2, 1, 0}};
    pixel.bytecode = stage_bytecode::PositionPixelStage(5);
    datafile::DataFileWriter writer;
    datafile::WriteHeader(writer, game.header);
    TestGame_WriteBlockSprite(writer);
    datafile::WriteObjectChunk(writer, game.header.formatVersion, game.objects);
    datafile::WriteRooms(writer, {room});
    datafile::WriteShaders(writer, {tint_shader::Shader("shd_position", tint_shader::VertexStage(5), pixel)});
    return writer.Build();
}

// Pixel (31, 19) lies at (31.5, 19.5), inside the room's corner; (32, 19) and (31, 20) outside it, as is the far
// bottom-left; the same for the GUI's corner, 80 pixels to the right.
void ExpectPositionsFromTheTop(RunnerHarness& harness) {
    g_probes = {{31, 19}, {30, 0}, {32, 19}, {31, 20}, {10, 119}, {111, 19}, {112, 19}, {111, 20}, {90, 119}};
    const double expected[] = {kGreen, kGreen, kRed, kRed, kRed, kGreen, kRed, kRed, kRed};
    harness.RunFrames(3);
    g_look = true;
    harness.RunFrames(1);
    for (size_t i = 0; i < g_probes.size(); ++i) {
        EXPECT_EQ(g_probes[i].seen, expected[i]) << "at (" << g_probes[i].x << ", " << g_probes[i].y << ")";
    }
}

class UserShaderGame : public testing::Test {
protected:
    void SetUp() override {
        TestGameFunctions = kFunctions;
        g_look = false;
    }
};

TEST_F(UserShaderGame, PixelPositionsCountFromTheTopInTheRoomAndTheGui) {
    RunnerHarness harness(ShadedGame(), TestGame_Link);
    ASSERT_TRUE(harness.Started());
    if (!GR_DeviceExists()) GTEST_SKIP() << "no OpenGL device";
    ExpectPositionsFromTheTop(harness);
    EXPECT_EQ(harness.End(), 0);
}

// Run by the x_server/ group under xvfb-run; in a whole run of the program SDL's video is offscreen.
TEST_F(UserShaderGame, InARealWindowPixelPositionsCountFromTheTopInTheRoomAndTheGui) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X server (the x_server/ group gives one)";
    RunnerHarness::VideoDriver = "x11";
    RunnerHarness harness(ShadedGame(), TestGame_Link);
    RunnerHarness::VideoDriver = "offscreen";
    ASSERT_TRUE(harness.Started());
    if (std::string(SDL_GetCurrentVideoDriver()) != "x11") GTEST_SKIP() << "SDL's video is already offscreen";
    ASSERT_TRUE(GR_DeviceExists());
    ExpectPositionsFromTheTop(harness);
    EXPECT_EQ(harness.End(), 0);
}

}  // namespace user_shader_game_test
