// The keyboard's request in a headless run: the right arrow sent to the window reaches the universal input in the
// Begin Step of the frame that takes it, and the animal standing on cell (0, 0), with nothing beside it, asks for
// the cell to its right.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "game/game_variables.h"
#include "game/shell/universal_input.h"
#include "game/testing/coloured_sprite_game.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/pushed_input.h"
#include "game/testing/unpaced_frames.h"
#include "game/units/board_queries.h"
#include "game/units/player_control.h"
#include "shell/testing/runner_harness.h"

namespace player_control_run_test {

using kzl::Value;

// One step's record: the right direction as the universal input gave it, and the request array as
// GetPlayerKbGamepad left it. Keeping both lets the test pair the first frame that sees the key
// with that same frame's answer.
struct Frame {
    double right;
    std::vector<double> request;
};
std::vector<Frame> Frames;

void Create(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjTest_Create_0");
    // A stage from 0 to 32 is just wide enough for the cell asked for: from x 0 the target is 0 +
    // 1 * 32 = 32, which is not past StageRight, so it is neither clamped nor refused.
    const struct {
        var::Slot slot;
        double value;
    } globals[] = {
        {var::StageLeft, 0},  {var::StageRight, 32},  {var::StageTop, 0},  {var::StageBottom, 32},
        {var::MachineKeyboardPresent, 1}, {var::MachineGamepadPresent, 0}, {var::KeyboardOdometer, 0},
        {var::CfgIdlePlay, 0},
    };
    for (const auto& g : globals) s.Global(g.slot) = g.value;
    for (var::Slot slot : {var::_InactiveCount, var::_InactiveType, var::_Cat}) s.Self(slot) = 0;
    s.Self(var::_PlayerKbArr) = game_testing::Array({0, 0, 0});
}

void BeginStep(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjTest_Step_1");
    // The order matters: GetPlayerKbGamepad reads the directions only while _SignalSnapped is set,
    // so both the input and the flag must be refreshed before it runs, or it would answer from the
    // previous step.
    kzl::CallScript(s, kzl_Script_MainSetUnivInput);
    s.Self(var::_SignalSnapped) = kzl::CallScript(s, kzl_Script_GetUnitSnapped);
    kzl::CallScript(s, kzl_Script_GetPlayerKbGamepad);
    Frames.push_back({Value(s.Global(var::UnivRight)).Real(), game_testing::Numbers(s.Self(var::_PlayerKbArr))});
}

constexpr CompiledFunction kFunctions[] = {{"kzl_Object_ObjTest_Create_0", Create, nullptr},
                                           {"kzl_Object_ObjTest_Step_1", BeginStep, nullptr}};

TEST(PlayerControlRun, HoldingTheRightArrowAsksForTheCellToTheRight) {
    datafile::ObjectDefinition object = game_testing::TestObject(0);
    object.events.push_back(datafile::ObjectEvent{EVENT_STEP, 1, 1});
    game_testing::RunFunctions = kFunctions;
    Frames.clear();
    const game_testing::UnpacedFrames unpaced;
    RunnerHarness harness(game_testing::ColouredSpriteGame({{0xFF0000FFu}}, object, 0, 0), game_testing::RunLink,
                          {"-headless"});
    ASSERT_TRUE(harness.Started());
    harness.RunFrames(2);
    game_testing::PushKey(true, SDLK_RIGHT);
    harness.RunFrames(3);
    EXPECT_EQ(harness.End(), 0);
    ASSERT_EQ(Frames.size(), 5u);
    size_t held = 0;
    // Which frame takes the pushed key is left open, so the loop searches for it and checks on the
    // way that no request arose. The two frames run before the push must be among those skipped,
    // and at least one frame must remain.
    while (held < Frames.size() && Frames[held].right == 0) {
        EXPECT_EQ(Frames[held].request, (std::vector<double>{0, 0, 0})) << held;
        ++held;
    }
    ASSERT_GE(held, 2u);
    ASSERT_LT(held, Frames.size());
    EXPECT_EQ(Frames[held].request, (std::vector<double>{32, 0, 1}));
}

}  // namespace player_control_run_test
