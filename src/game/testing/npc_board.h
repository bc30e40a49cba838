// For tests of the NPC movement scripts without a running room: a board of 48 x 30 cells (BlockGrid all free,
// WeightGrid all 1) in a 1536 x 960 room under view 0 of 1024 x 600 at the room's top left (moved through ViewX),
// the stage's rows from 64 to 896, the search spiral's core ring, both step-weight grids and the speed classes of
// the normal game speed. Objects 0 to 112 with ObjParentBlock (46) and ObjParentUnit (48) at their game indices;
// object 0 stands for the reserve block, 50 is the unit kind "ObjDeer", 51 "ObjWolf" and 52 "ObjPlayer". The player's
// animal stands far off on cell (40, 25), not doomed, with no drift.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "core/instance.h"
#include "core/testing/builtin_calls.h"
#include "core/testing/instance_world.h"
#include "game/game_variables.h"
#include "game/pathfinding/path_finder_grid.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/replaced_builtins.h"
#include "game/testing/search_maps.h"
#include "game/testing/weighted_board.h"
#include "game_asset_indices.h"
#include "shell/builtins_registration.h"
#include "world/object.h"
#include "world/room.h"

namespace game_testing {

// View 0 as the replaced camera built-ins report it.
inline double NpcViewX = 0;
inline double NpcViewY = 0;
inline double NpcViewWidth = 1024;
inline double NpcViewHeight = 600;
inline double NpcNoCamera = 0;

template <double* Source>
void NpcViewAnswer(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Value_InitReal(&result, *Source);
}

class NpcBoardTest : public GameCodeTest {
protected:
    static constexpr int kObjReserve = 0;
    static constexpr int kObjBlock = 49;
    static constexpr int kObjDeer = 50;
    static constexpr int kObjWolf = 51;
    static constexpr int kObjPlayer = 52;
    static constexpr int kLastObject = 112;
    static constexpr int kWidth = 48;
    static constexpr int kHeight = 30;
    static constexpr double kNotSet = 999999999;
    // The speed classes with b = 1.
    static constexpr double kSlug = 0.25;
    static constexpr double kSlow = 0.5;
    static constexpr double kWalk = 1;
    static constexpr double kRun = 2;

    void SetUp() override {
        BuiltinVariables_RegisterGroups();
        GameCodeTest::SetUp();
        for (int i = 0; i <= kLastObject; ++i) {
            int parent = -1;
            if (i == kObjBlock) parent = objects::ObjParentBlock;
            if (i >= kObjDeer && i <= kObjPlayer) parent = objects::ObjParentUnit;
            world.AddObject(parent);
        }
        Object_Find(kObjDeer)->SetName("ObjDeer");
        Object_Find(kObjWolf)->SetName("ObjWolf");
        Object_Find(kObjPlayer)->SetName("ObjPlayer");
        CurrentRoom->width = kWidth * 32;
        CurrentRoom->height = kHeight * 32;
        NpcViewX = NpcViewY = 0;
        view.Replace("view_get_camera", NpcViewAnswer<&NpcNoCamera>);
        view.Replace("camera_get_view_x", NpcViewAnswer<&NpcViewX>);
        view.Replace("camera_get_view_y", NpcViewAnswer<&NpcViewY>);
        view.Replace("camera_get_view_width", NpcViewAnswer<&NpcViewWidth>);
        view.Replace("camera_get_view_height", NpcViewAnswer<&NpcViewHeight>);
        Global(var::BlockGrid) = Grid(kWidth, kHeight, 0);
        Global(var::WeightGrid) = Grid(kWidth, kHeight, 1);
        const std::pair<var::Slot, double> globals[] = {
            {var::StageLeft, 0},     {var::StageTop, 64},       {var::StageRight, 1504}, {var::StageBottom, 896},
            {var::Diagn, 0},         {var::MsgLog, 0},          {var::CameFromMap, -4},  {var::CostSoFarMap, -4},
            {var::SpiralMaxCore, 9}, {var::SPEED_ZERO, 0},      {var::SPEED_MOLASS, 0.125},
            {var::SPEED_SLUG, kSlug}, {var::SPEED_SLOW, kSlow}, {var::SPEED_WALK, kWalk}, {var::SPEED_RUN, kRun},
            {var::SPEED_FAST, 4},    {var::ViewWidth, 1024},    {var::ViewHeight, 600},  {var::LevelMaxSections, 1},
        };
        for (const auto& [slot, value] : globals) Global(slot) = value;
        game_testing::SetSpiralCore(Global(var::SpiralArr));
        Global(var::MoveWeightDiag) =
            Run(kzl_Script_path_finder_directional_weight_grid_declare, 1, 1, 1, 1, 1, 1, 1, 1);
        Global(var::MoveWeightOrtho) =
            Run(kzl_Script_path_finder_directional_weight_grid_declare, 4, 1, 4, 1, 1, 4, 1, 4);
        player = Unit(kObjPlayer, 40 * 32, 25 * 32);
        Var(player, var::_UnitType) = 1;
        Global(var::PlayerInst) = player->id;
        // The instances the game code makes (reserve blocks) are numbered by the runtime's counter, which earlier
        // tests have moved on: kept far above the test's own units, so no two instances ever share an id.
        m_savedLastId = Room_LastInstanceId;
        Room_LastInstanceId = kGameMadeIds;
    }
    void TearDown() override {
        Room_LastInstanceId = m_savedLastId;
        GameCodeTest::TearDown();
    }

    // A walking deer-like unit at (x, y): full vitals, nothing sensed, no process, no nest, no long target, every
    // category bit clear, reserving the cells it enters, its turn period 30 steps.
    CInstance* Unit(int object, double x, double y) {
        CInstance* unit = world.Create(object, 0, static_cast<float>(x), static_cast<float>(y));
        unit->xstart = unit->x;
        unit->ystart = unit->y;
        const std::pair<var::Slot, double> values[] = {
            {var::_UnitType, 16},         {var::_Cat, 0},                  {var::_Spec, 7},
            {var::_XSpeed, kWalk},        {var::_YSpeed, kWalk},           {var::_SignalMotionSlowDown, 0},
            {var::_NPCEnableDiag, 1},     {var::_SynchCount, 0},           {var::_SynchCountMax, 30},
            {var::_VitalHealth, 100},     {var::_VitalFood, 100},          {var::_VitalHydration, 100},
            {var::_ReserveSpace, 1},      {var::_PlayerIsDoomed, 0},       {var::_Vision, 256},
            {var::_NPCRadius, 2147000000}, {var::_SignalThreatRecently, 0}, {var::_SignalChaseRecently, 0},
            {var::_SignalNearPredInst, -4}, {var::_SignalNearPreyInst, -4}, {var::_NestInst, -4},
            {var::_SignalNPCAtNest, 0},   {var::_SignalSnapped, 1},        {var::_SignalBestX, 0},
            {var::_SignalBestY, 0},       {var::_NPCIdleCount, 0},         {var::_MyMomyInst, -4},
            {var::_FollowObj, -4},        {var::_LTargetX, kNotSet},       {var::_LTargetY, kNotSet},
            {var::_SignalTargX, kNotSet}, {var::_SignalTargY, kNotSet},    {var::_ImageXFlip, 1},
            {var::_UState, 4},            {var::_PlayerExitDir, 0},
        };
        for (const auto& [slot, value] : values) Var(unit, slot) = value;
        Var(unit, var::_Tag) = "deer";
        return unit;
    }

    void Block(int cx, int cy, double mark = 1) {
        core_testing::Call("ds_grid_set", {core_testing::Arg(*kzl::Value(Global(var::BlockGrid)).Raw()), cx, cy, mark});
    }
    double Count(int object) { return core_testing::Call("instance_number", {object}).v.real; }

    static kzl::Slot Var(CInstance* unit, var::Slot slot) { return kzl::Slot(unit, slot); }
    static double Get(CInstance* unit, var::Slot slot) { return kzl::Value(Var(unit, slot)).Real(); }
    static std::pair<double, double> Pair(CInstance* unit, var::Slot a, var::Slot b) {
        return {Get(unit, a), Get(unit, b)};
    }
    // A built-in variable of the unit (hspeed, speed, ...).
    static double Builtin(CInstance* unit, const VariableRecord& v) {
        kzl::Scope s(unit, unit, "test");
        return s.Var(v).Real();
    }

    InstanceWorld world{var::kSlotCount};
    ReplacedBuiltins view;
    CInstance* player = nullptr;

private:
    static constexpr int32_t kGameMadeIds = 10000000;
    int32_t m_savedLastId = 0;
};

}  // namespace game_testing
