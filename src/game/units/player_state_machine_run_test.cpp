// The player's animal steered in a running room: room 1024 x 640 under view 0 of 1024 x 600 in a window of the
// same size, a free board of 32 x 20 cells, and the animal resting on cell (10, 9) at the walking class of 4 px a
// step. The animal's own events do the part of the unit step cycle the steering needs: its Begin Step reads the
// universal input and whether it stands on a cell, and its Step runs UnitStepPlayer and passes the result to
// SetUState.
#include "game/testing/unpaced_frames.h"
#include "game/units/player_state_machine.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/shell/universal_input.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/pushed_input.h"
#include "game/testing/room_and_objects.h"
#include "game/testing/weighted_board.h"
#include "game/units/board_queries.h"
#include "game/units/unit_predicates.h"
#include "game/units/unit_state_machine.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"
#include "world/object.h"

namespace player_state_machine_run_test {

using kzl::Value;

constexpr int kAnimal = 1;
constexpr double kWalk = 4;
constexpr double kNotSet = 999999999;

struct Frame {
    double x, y, state, left;
    bool operator==(const Frame&) const = default;
};
std::vector<Frame> Frames;
// The pointer's room position in the step its button went down.
std::vector<std::pair<double, double>> Clicks;

void AnimalCreate(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjPlayer_Create_0");
    game_testing::DeclareFreeBoard(s, 32, 20);
    const std::pair<var::Slot, Value> globals[] = {
        {var::StageLeft, 0},      {var::StageRight, 992},     {var::StageTop, 64},
        {var::StageBottom, 576},  {var::Diagn, 0},            {var::Debug, 0},
        {var::PlayerInst, s.Var(builtin_var::id)},
        {var::GState, 1},         {var::MachineKeyboardPresent, 1}, {var::MachineGamepadPresent, 0},
        {var::UnivMouseType, 1},  {var::CfgIdlePlay, 0},      {var::IsGameTrainMode, 0},
        {var::OneSecondTask1, 0}, {var::OneSecondTask2, 0},   {var::OneSecondTask3, 0},
        {var::KeyboardOdometer, 0}, {var::DebugObj, -4},      {var::ViewWidth, 1024},
        {var::ViewHeight, 600},   {var::SPEED_SLOW, kWalk / 2}, {var::SPEED_WALK, kWalk},
        {var::SPEED_RUN, kWalk * 2},
    };
    for (const auto& [slot, value] : globals) s.Global(slot) = value;
    const std::pair<var::Slot, Value> values[] = {
        {var::_UState, 1},          {var::_Tag, "hare"},          {var::_UnitType, 1},
        {var::_XSpeed, kWalk},      {var::_YSpeed, kWalk},        {var::_SynchCount, 0},
        {var::_SynchCountMax, 8},   {var::_SignalNewTurn, 0},     {var::_Cat, 0},
        {var::_ReserveSpace, 0},    {var::_NPCEnableDiag, 1},     {var::_SignalMotionSlowDown, 0},
        {var::_VitalHealth, 100},   {var::_VitalFood, 100},       {var::_VitalHydration, 100},
        {var::_PlayerIsDoomed, 0},  {var::_TargInst, -4},         {var::_PlayerMouseOverInst, -4},
        {var::_InactiveCount, 0},   {var::_InactiveType, 0},      {var::_LTargetX, kNotSet},
        {var::_LTargetY, kNotSet},  {var::_OscillationCountdown, 0}, {var::_PlayerPredCount, 0},
        {var::_PlayerEnemyCount, 0}, {var::_PlayerBlockedBailoutCount, 0}, {var::_NPCThreatCountDown, 0},
        {var::_SignalThreatRecently, 0}, {var::_SignalChaseRecently, 0}, {var::_SignalNPCAtNest, 0},
        {var::_SurvGrid, fn::ds_grid_create(s, 7, 7)}, {var::_PreyList, fn::ds_list_create(s)},
        {var::_PredList, fn::ds_list_create(s)}, {var::_EnemyList, fn::ds_list_create(s)},
        {var::_PlayerPowerupCountArr, game_testing::Array({0, 0, 0, 0, 0, 0, 0, 0})},
        {var::_PlayerKbArr, game_testing::Array({0, 0, 0})}, {var::_PlayerMouseArr, game_testing::Array({0, 0, 0})},
    };
    for (const auto& [slot, value] : values) s.Self(slot) = value;
    kzl::CallScript(s, kzl_Script_ResetPathArr);
}

void AnimalBeginStep(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjPlayer_Step_1");
    kzl::CallScript(s, kzl_Script_MainSetUnivInput);
    s.Self(var::_SignalSnapped) = kzl::CallScript(s, kzl_Script_GetUnitSnapped);
    if (Value(s.Global(var::UnivPressed))) {
        Clicks.emplace_back(Value(s.Global(var::UnivX)).Real(), Value(s.Global(var::UnivY)).Real());
    }
}

void AnimalStep(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjPlayer_Step_0");
    kzl::CallScript(s, kzl_Script_SetUState, kzl::CallScript(s, kzl_Script_UnitStepPlayer));
    Frames.push_back({s.Var(builtin_var::x).Real(), s.Var(builtin_var::y).Real(), Value(s.Self(var::_UState)).Real(),
                      Value(s.Global(var::UnivLeft)).Real()});
}

constexpr CompiledFunction kFunctions[] = {
    {"kzl_Object_ObjPlayer_Create_0", AnimalCreate, nullptr},
    {"kzl_Object_ObjPlayer_Step_1", AnimalBeginStep, nullptr},
    {"kzl_Object_ObjPlayer_Step_0", AnimalStep, nullptr},
};

// The game with the animal on cell (10, 9) and the objects its scripts name: the reserve block (0), the block
// parent (46), the two pointer markers (109, 110) and the inventory token (127), none with events.
class PlayerStateMachineRun : public testing::Test {
protected:
    void SetUp() override {
        game.header.windowWidth = 1024;
        game.header.windowHeight = 600;
        game.objects.resize(128);
        const std::pair<int, const char*> named[] = {{0, "ObjInvisibleBlockReserve"}, {46, "ObjParentBlock"},
                                                     {109, "ObjAnimatedTrackTarget"}, {110, "ObjAnimatedUnitTarget"},
                                                     {127, "ObjInvToken"}};
        for (const auto& [index, name] : named) {
            datafile::ObjectDefinition object;
            object.name = name;
            game.objects[static_cast<size_t>(index)] = object;
        }
        datafile::ObjectDefinition animal;
        animal.name = "ObjPlayer";
        animal.events = {datafile::ObjectEvent{EVENT_CREATE, 0, 0}, datafile::ObjectEvent{EVENT_STEP, 1, 1},
                         datafile::ObjectEvent{EVENT_STEP, 0, 2}};
        game.objects[kAnimal] = animal;
        game.rooms = {game_testing::ViewedRoom({kAnimal}, 100001, 1024, 640, {{320, 288}})};
        game.header.roomOrder = {0};
        game_testing::RunFunctions = kFunctions;
        Frames.clear();
        Clicks.clear();
    }

    // Where the animal stood and what state it took in each step from the first one on.
    std::vector<Frame> From(size_t first) const {
        return first < Frames.size() ? std::vector<Frame>(Frames.begin() + static_cast<long>(first), Frames.end())
                                     : std::vector<Frame>{};
    }

    TestGame game;
};

// A click on room point (420, 300), free ground three cells right of the animal, asks for cell (13, 9); the
// animal walks there along its row and rests. On a loaded machine the press may reach the game a frame late, so
// the button is let go once the press has been seen.
TEST_F(PlayerStateMachineRun, AClickOnFreeGroundBringsTheAnimalThere) {
    const game_testing::UnpacedFrames unpaced;
    RunnerHarness harness(game.Build(), game_testing::RunLink, {"-headless"});
    ASSERT_TRUE(harness.Started());
    harness.RunFrames(2);
    game_testing::PushPointerTo(420, 300);
    game_testing::PushButton(true, 420, 300);
    for (int i = 0; i < 5 && Clicks.empty(); ++i) harness.RunFrames(1);
    game_testing::PushButton(false, 420, 300);
    harness.RunFrames(40);
    EXPECT_EQ(harness.End(), 0);
    ASSERT_EQ(Clicks, (std::vector<std::pair<double, double>>{{420, 300}}));
    ASSERT_FALSE(Frames.empty());
    EXPECT_EQ(Frames.back(), (Frame{416, 288, 1, 0}));
    bool moved = false;
    for (const Frame& f : Frames) {
        EXPECT_EQ(f.y, 288);
        EXPECT_GE(f.x, 320);
        EXPECT_LE(f.x, 416);
        moved = moved || f.state == 4;
    }
    EXPECT_TRUE(moved);
}

// The left arrow pressed and let go asks for the cell to the left; the animal walks that one cell and rests there.
// The release may reach the game a step after the press was first seen; either way the animal is still crossing
// its first cell then, where no key is read.
TEST_F(PlayerStateMachineRun, PressingLeftForOneStepMovesTheAnimalOneCellLeft) {
    const game_testing::UnpacedFrames unpaced;
    RunnerHarness harness(game.Build(), game_testing::RunLink, {"-headless"});
    ASSERT_TRUE(harness.Started());
    harness.RunFrames(2);
    game_testing::PushKey(true, SDLK_LEFT);
    for (int i = 0; i < 5 && (Frames.empty() || Frames.back().left == 0); ++i) harness.RunFrames(1);
    game_testing::PushKey(false, SDLK_LEFT);
    harness.RunFrames(20);
    EXPECT_EQ(harness.End(), 0);
    ASSERT_FALSE(Frames.empty());
    int held = 0;
    for (const Frame& f : Frames) {
        held += f.left != 0;
        EXPECT_EQ(f.y, 288);
        EXPECT_GE(f.x, 288);
    }
    EXPECT_GE(held, 1);
    EXPECT_LT(held, 8);
    EXPECT_EQ(Frames.back(), (Frame{288, 288, 1, 0}));
}

}  // namespace player_state_machine_run_test
