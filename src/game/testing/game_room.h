// For tests that run the game's own data file headless: the game started and taken to its game room, the main
// controller found there, a fixture that does both and checks the run raised no error, the level's board as building
// the level leaves it, a unit given its species' senses, and a unit made the player's animal as the level's player
// set-up makes it.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/code_link.h"
#include "core/game_code.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/legacy/object_depths.h"
#include "game/pathfinding/path_finder_grid.h"
#include "game/shell/canvas_window.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/game_data_file.h"
#include "game/testing/room_instances.h"
#include "game/testing/scoped_data_home.h"
#include "game/testing/unpaced_frames.h"
#include "game/testing/weighted_board.h"
#include "game/units/unit_codes.h"
#include "game_asset_indices.h"
#include "shell/testing/runner_harness.h"
#include "world/game_builtins.h"
#include "world/object.h"
#include "world/run_state.h"

namespace game_testing {

// What building a level sets before the board's first frame and every frame's shadows read: the stage of most
// biomes (from the room's left edge, 160 down, the room's width and 352 high), the level look's defaults (shadows a
// dark green at 0.7 that do not reflect, no blend), the exit's requirements, until a player's animal is made none,
// the camera's border and sixteen sections for the board's scrolling with backgrounds that stand still, and the
// level counted as built, so that the board's first begin step leaves the test's board as it is.
inline void SetLevelBuildGlobals(kzl::Scope& s) {
    kzl::CallScript(s, kzl_Script_MainSetDimensionsStage, 0, 160, s.Var(builtin_var::room_width), 352);
    const std::pair<var::Slot, double> values[] = {
        {var::LevelBlend, -4},           {var::LevelBlendRatio, 0.5},          {var::LevelShadowAlpha, 0.7},
        {var::LevelShadowBlend, 2113568}, {var::LevelShadowScale, 1},          {var::LevelShadowReflecting, 0},
        {var::LevelExitScoreRequired, 1000}, {var::LevelExitKeysRequired, 0}, {var::LevelExitKeysCount, 0},
        {var::PlayerInst, -4},           {var::NewLevelInit, 1},              {var::LevelHBorder, 320},
        {var::LevelMaxSections, 16},
    };
    for (const auto& [slot, value] : values) s.Global(slot) = value;
    s.Global(var::LevelParallaxArr) = Array({1, 1, 1, 1, 1, 1, 1, 1});
}

// Runs the start-up's first frames, goes to the game room and runs its first frame, then sets what a level's build
// sets; answers the room's one main controller, or null (with a failure) when the game is not there. The board's
// panel, vitals, minimap and pointer are kept off the screen, so that a test sees only the draws it looks for.
inline CInstance* EnterGameRoom(RunnerHarness& harness) {
    harness.RunFrames(3);
    Command_RoomGoto(rooms::RoomGame);
    harness.RunFrames(1);
    EXPECT_EQ(run::currentRoomIndex, rooms::RoomGame);
    const std::vector<CInstance*> controllers = InstancesOf(objects::ObjMain);
    EXPECT_EQ(controllers.size(), 1u);
    if (run::currentRoomIndex != rooms::RoomGame || controllers.size() != 1) return nullptr;
    kzl::Scope s(controllers[0], controllers[0], "test");
    SetLevelBuildGlobals(s);
    for (CInstance* board : InstancesOf(objects::ObjGameBoard)) {
        kzl::Scope b(board, board, "test");
        b.SetVar(builtin_var::visible, false);
    }
    return controllers[0];
}

// The game room's one game board; null (with a failure) when there is not exactly one.
inline CInstance* GameBoard() {
    const std::vector<CInstance*> boards = InstancesOf(objects::ObjGameBoard);
    EXPECT_EQ(boards.size(), 1u);
    return boards.size() == 1 ? boards[0] : nullptr;
}

// A test in the game room of the game's own data file, run headless with the game's code and a save area of its
// own; controller is the room's main controller. At the end no error was raised and the game ends cleanly.
class GameRoomTest : public testing::Test {
protected:
    void SetUp() override {
        harness.emplace(GameDataFile(), link);
        ASSERT_TRUE(harness->Started()) << harness->ConsoleLog();
        controller = EnterGameRoom(*harness);
        ASSERT_NE(controller, nullptr);
    }
    void TearDown() override {
        if (harness) {
            EXPECT_EQ(harness->ConsoleLog().find("ERROR"), std::string::npos) << harness->ConsoleLog();
            EXPECT_EQ(harness->End(), 0);
        }
    }

    static kzl::Value Global(var::Slot slot) { return kzl::Value(ZARaziduRira_GetSlot(GlobalObject, slot)); }
    static void SetGlobal(var::Slot slot, const kzl::Value& v) {
        Value_Assign(ZARaziduRira_GetSlot(GlobalObject, slot), v.Raw());
    }

    // The game's code link; a fixture that watches the game's code sets its own in its constructor.
    CompiledLinkSource link = Code_GetCompiledLink;
    UnpacedFrames unpaced;
    ScopedDataHome home;
    std::optional<RunnerHarness> harness;
    CInstance* controller = nullptr;  // the main controller
};

// Every cell of the room free and of weight 1, the step weights of the path search (every step 1, and diagonal
// steps 4, straight ones 1), and the stage the units walk on from the second row of cells to the 17th. The cells
// the units reserve as they move are invisible, as the reserve block's own Create makes them while not
// debugging.
inline void BuildGameRoomBoard(kzl::Scope& s) {
    constexpr int kObjReserve = 0;
    Object_Find(kObjReserve)->flags &= ~OBJECT_VISIBLE;
    s.Global(var::StageLeft) = 0;
    s.Global(var::StageTop) = 64;
    s.Global(var::StageRight) = s.Var(builtin_var::room_width) - unit::kCell;
    s.Global(var::StageBottom) = 512;
    const int columns = static_cast<int>(s.Var(builtin_var::room_width).Int64() / unit::kCell);
    const int rows = static_cast<int>(s.Var(builtin_var::room_height).Int64() / unit::kCell);
    DeclareFreeBoard(s, columns, rows);
}

// What a species' Create gives the unit for sensing and moving: a survival grid of 3 cells each way, and the
// walking speed class on both axes.
inline void GiveSenses(CInstance* unit) {
    kzl::Scope u(unit, unit, "test");
    u.Self(var::_SurvGrid) = fn::ds_grid_create(u, 7, 7);
    u.Self(var::_Sense) = 3;
    u.Self(var::_XSpeed) = 1;
    u.Self(var::_YSpeed) = 1;
}

// The unit becomes the player's animal, playing, not doomed, with no power-up, no input, nothing counted around it
// and no exit in sight, its turn every 8 steps and the next in 1; PlayerInst names it.
inline void MakePlayersAnimal(CInstance* unit) {
    kzl::Scope u(unit, unit, "test");
    const std::pair<var::Slot, double> values[] = {
        {var::_UnitType, unit::kPlayerKind}, {var::_PlayerTransition, 0},     {var::_PlayerIsDoomed, 0},
        {var::_PlayerPowerupColorMutex, -1}, {var::_PlayerPowerupColor, -4},  {var::_PlayerScore, 0},
        {var::_PlayerPredCount, 0},          {var::_PlayerEnemyCount, 0},     {var::_PlayerPreyCount, 0},
        {var::_PlayerBlockedBailoutCount, 0}, {var::_PlayerMouseOverInst, -4}, {var::_TargInst, -4},
        {var::_SynchCountMax, 8},            {var::_SynchCount, 1},           {var::_PlayerExitDir, 0},
        {var::_PlayerExitCountDown, 0},      {var::_PlayerExitX, unit::kNotSet}, {var::_PlayerExitY, unit::kNotSet},
    };
    for (const auto& [slot, value] : values) u.Self(slot) = value;
    u.Self(var::_PlayerPowerupCountArr) = Array({0, 0, 0, 0, 0, 0, 0, 0});
    u.Self(var::_PlayerKbArr) = Array({0, 0, 0});
    u.Self(var::_PlayerMouseArr) = Array({0, 0, 0});
    u.Global(var::PlayerInst) = u.Var(builtin_var::id);
}

// A new instance of the object at (x, y), made by the controller as game code makes one; null (with a failure)
// when none is made.
inline CInstance* CreateInstance(CInstance* controller, int object, double x, double y) {
    kzl::Scope s(controller, controller, "test");
    const kzl::Value id = kzl::CallScript(s, kzl_Script_instance_create, x, y, object);
    CInstance* made = Instance_FindById(Value_GetInt32(id.Raw()));
    EXPECT_NE(made, nullptr) << "object " << object;
    return made;
}

}  // namespace game_testing
