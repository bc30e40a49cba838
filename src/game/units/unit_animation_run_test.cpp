// A walking unit in a headless run: its draw handler shows the frame the script chooses.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "game/game_variables.h"
#include "game/testing/coloured_sprite_game.h"
#include "game/testing/game_code_fixture.h"
#include "game/units/unit_animation.h"
#include "graphics/device.h"
#include "shell/testing/runner_harness.h"
#include "world/room_draw.h"

namespace unit_animation_run_test {

using kzl::Value;

// Twelve frames keep Colour() within the red byte: the last one, 11 x 20 = 220, still fits, while
// 13 x 20 = 260 would carry into green.
constexpr int kFrames = 12;
constexpr int kUnitX = 20, kUnitY = 20;

kzl::Builtin draw_self("draw_self");

std::vector<double> Shown;  // image_index after each draw

// Frame f's colour, RGBA bytes in memory: red f x 20, green and blue fixed.
uint32_t Colour(int f) { return 0xFF804000u | static_cast<uint32_t>(f * 20); }

void UnitCreate(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjTest_Create_0");
    self->imageSpeed = 0;  // the script alone moves the frame
    // The state is move (4) and the speed points right, the way _Dir already faces, so no turning
    // pose starts. The range begins as the whole sheet, 0..11, and the script itself has to narrow
    // it to 2..3; a wrong sector would show as frames 6 to 9.
    const std::pair<var::Slot, double> unit[] = {
        {var::_ImageAnimated, 1},   {var::_ImageSpeed, 1},     {var::_ImageMoveStart, 2}, {var::_ImageMoveEnd, 3},
        {var::_ImageUpStart, 6},    {var::_ImageUpEnd, 7},     {var::_ImageDnStart, 8},   {var::_ImageDnEnd, 9},
        {var::_ImageIndexStart, 0}, {var::_ImageIndexEnd, 11}, {var::_ImageXFlip, 1},     {var::_Dir, 0},
        {var::_ImageShiftDir, 999999999}, {var::_ImageShiftCount, 0}, {var::_UState, 4},  {var::_PState, 1},
    };
    for (const auto& [slot, value] : unit) s.Self(slot) = value;
    // At 0.05 a step the unit drifts only 1 pixel in 20 steps, so the fixed point the test reads
    // stays over it.
    s.SetVar(builtin_var::hspeed, 0.05);
    s.Global(var::RoomHeartBeat) = 0;
}

void UnitStep(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjTest_Step_0");
    // With _ImageSpeed 1 each count is a multiple of the divisor, so the frame advances at every
    // draw.
    s.Global(var::RoomHeartBeat) = Value(s.Global(var::RoomHeartBeat)) + 1;
}

void UnitDraw(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjTest_Draw_0");
    // The answer has to be stored before draw_self, which draws image_index, and it is also the
    // input of the next draw: 2 gives 3, and 3 runs past the range and gives 2.
    s.SetVar(builtin_var::image_index,
             kzl::CallScript(s, kzl_Script_GetValidImageIndex, s.Var(builtin_var::image_index)));
    draw_self(s);
    Shown.push_back(s.Var(builtin_var::image_index).Real());
}

constexpr CompiledFunction kWalkerFunctions[] = {
    {"kzl_Object_ObjTest_Create_0", UnitCreate, nullptr},
    {"kzl_Object_ObjTest_Step_0", UnitStep, nullptr},
    {"kzl_Object_ObjTest_Draw_0", UnitDraw, nullptr},
};

// The walker's sprite has 12 frames, frame f in Colour(f).
std::vector<uint8_t> WalkerGame() {
    std::vector<uint32_t> frames;
    for (int f = 0; f < kFrames; ++f) frames.push_back(Colour(f));
    datafile::ObjectDefinition walker = game_testing::TestObject(0);
    // The last number matches the handler's place in kWalkerFunctions, 1 for step and 2 for draw,
    // so both must keep the same order.
    walker.events.push_back(datafile::ObjectEvent{EVENT_STEP, 0, 1});
    walker.events.push_back(datafile::ObjectEvent{kEventDraw, kDrawNormal, 2});
    return game_testing::ColouredSpriteGame({frames}, walker, kUnitX, kUnitY);
}

TEST(UnitAnimationRun, AUnitWalkingRightCyclesItsMoveFrames) {
    // Shown is a global, so entries left by an earlier run would upset the count of 20.
    Shown.clear();
    game_testing::RunFunctions = kWalkerFunctions;
    RunnerHarness harness(WalkerGame(), game_testing::RunLink, {"-headless"});
    ASSERT_TRUE(harness.Started());
    const bool device = GR_DeviceExists();
    std::set<uint32_t> seen;
    for (int frame = 0; frame < 20; ++frame) {
        harness.RunFrames(1);
        if (device) seen.insert(game_testing::PixelAt(kUnitX + 4, kUnitY + 4));
    }
    harness.End();
    ASSERT_EQ(Shown.size(), 20u);
    EXPECT_EQ(std::set<double>(Shown.begin(), Shown.end()), (std::set<double>{2, 3}));
    // The set alone would also accept 2, 2, 3, 3; differing neighbours prove an advance at each
    // draw.
    for (size_t i = 1; i < Shown.size(); ++i) EXPECT_NE(Shown[i], Shown[i - 1]) << "frame " << i;
    // The skip comes after the checks on Shown, so these still count without a device.
    if (!device) GTEST_SKIP() << "no OpenGL device";
    EXPECT_EQ(seen, (std::set<uint32_t>{Colour(2), Colour(3)}));
}

}  // namespace unit_animation_run_test
