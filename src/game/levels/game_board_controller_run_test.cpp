// The game room's board controller run in the game's own data file, headless: the layout and resets of its
// creation, the level built once, the timed events held while the game is paused, the camera and parallax of the
// end step, what its two draws put on the screen, and a tear-down that may run more than once.
#include "game/levels/game_board_controller.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/legacy/legacy_backgrounds.h"
#include "game/legacy/legacy_views.h"
#include "game/levels/board_grid.h"
#include "game/testing/builtin_recorder.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/game_room.h"
#include "game/testing/level_start_room.h"
#include "game/testing/room_instances.h"
#include "game_asset_indices.h"

namespace game_board_controller_run_test {

using kzl::Value;

constexpr int kViewX = 0;
constexpr int kViewHBorder = 5;
constexpr int kBackgroundVisible = 0;
constexpr int kBackgroundX = 3;

constexpr var::Slot kStructures[] = {
    var::BlockGrid, var::WeightGrid, var::CameFromMap, var::CostSoFarMap, var::MoveWeightOrtho, var::MoveWeightDiag,
};

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// The sprite (first argument) of each recorded draw.
std::vector<int> DrawnSprites(const std::vector<std::string>& calls) {
    std::vector<int> sprites;
    for (const std::string& call : calls) sprites.push_back(static_cast<int>(game_testing::Arguments(call).at(0)));
    return sprites;
}

class GameBoardRun : public game_testing::LevelStartRoomTest {
protected:
    void SetUp() override {
        LevelStartRoomTest::SetUp();
        if (HasFatalFailure()) return;
        board = game_testing::GameBoard();
        ASSERT_NE(board, nullptr);
    }

    Value Run(CompiledScript script) {
        kzl::Scope s(board, board, "test");
        return kzl::CallScript(s, script);
    }
    Value Board(var::Slot slot) { return Value(kzl::Slot(board, slot)); }
    void SetBoard(var::Slot slot, const Value& v) { kzl::Slot(board, slot) = v; }
    Value Alarm(int i) {
        kzl::Scope s(board, board, "test");
        return s.Var(builtin_var::alarm, i);
    }
    void SetAlarm(int i, double steps) {
        kzl::Scope s(board, board, "test");
        s.SetVar(builtin_var::alarm, steps, i);
    }
    Value View(int code) {
        kzl::Scope s(board, board, "test");
        return kzl::CallScript(s, kzl_Script___view_get, code, 0);
    }
    void SetView(int code, double v) {
        kzl::Scope s(board, board, "test");
        kzl::CallScript(s, kzl_Script___view_set, code, 0, v);
    }
    Value Background(int code, int slot) {
        kzl::Scope s(board, board, "test");
        return kzl::CallScript(s, kzl_Script___background_get, code, slot);
    }
    void SetBackground(int code, int slot, double v) {
        kzl::Scope s(board, board, "test");
        kzl::CallScript(s, kzl_Script___background_set, code, slot, v);
    }
    // The fox as the player's animal, standing still at (600, 300).
    CInstance* Player() {
        CInstance* player = PlaceLevelPlayer(0, 600, 300);
        if (player == nullptr) return nullptr;
        kzl::Scope p(player, player, "test");
        p.SetVar(builtin_var::hspeed, 0);
        return player;
    }

    CInstance* board = nullptr;
};

TEST_F(GameBoardRun, CreationLaysOutTheHudForTheViewAndResetsTheLevelState) {
    const struct {
        double viewWidth, scoreX;
    } views[] = {{1024, 864}, {800, 640}};
    CInstance* pointer = Make(objects::ObjCursorGui, 0, 0);
    ASSERT_NE(pointer, nullptr);
    SetGlobal(var::CfgCustomCursor, 1);
    for (const auto& v : views) {
        kzl::Slot(pointer, var::_SprIx) = 33;
        SetGlobal(var::ViewWidth, v.viewWidth);
        for (const var::Slot slot : kStructures) SetGlobal(slot, 7);
        for (const var::Slot slot : {var::BlockGridVX0, var::BlockGridVY0, var::BlockGridVX1, var::BlockGridVY1}) {
            SetGlobal(slot, 5);
        }
        SetGlobal(var::NewLevelInit, 1);
        SetGlobal(var::PlayerInst, 100001);
        SetBoard(var::_EventCount, 3);
        SetBoard(var::_EventTime, 90);

        EXPECT_EQ(Run(kzl_Script_GameBoardCreate).Real(), 0);
        EXPECT_EQ(Board(var::_ScoreXLoc).Real(), v.scoreX);
        const var::Slot bars[] = {var::_StaminaBarXLoc, var::_HydrationBarXLoc, var::_FoodBarXLoc,
                                  var::_HealthBarXLoc};
        const double barX[] = {50, 234, 418, 602};
        for (size_t i = 0; i < 4; ++i) EXPECT_EQ(Board(bars[i]).Real(), barX[i]) << v.viewWidth;
        EXPECT_EQ(board->depth, -10000);
        EXPECT_EQ(Board(var::_LayerId).Real(), -10000);
        for (const var::Slot slot : kStructures) EXPECT_EQ(Global(slot).Real(), -4);
        for (const var::Slot slot : {var::BlockGridVX0, var::BlockGridVY0, var::BlockGridVX1, var::BlockGridVY1}) {
            EXPECT_EQ(Global(slot).Real(), 0);
        }
        EXPECT_EQ(Global(var::NewLevelInit).Real(), 0);
        EXPECT_EQ(Global(var::PlayerInst).Real(), -4);
        EXPECT_EQ(Board(var::_EventCount).Real(), 0);
        EXPECT_EQ(Board(var::_EventTime).Real(), 0);
        EXPECT_EQ(Value(kzl::Slot(pointer, var::_SprIx)).Real(), 34);
    }
    SetGlobal(var::CfgCustomCursor, 0);
}

// The build writes its one "New Game Started" line; a second begin step of the built level writes none.
TEST_F(GameBoardRun, TheLevelIsBuiltOnceByTheFirstBeginStep) {
    SetGlobal(var::MsgLog, 0);
    SetGlobal(var::LevelBiom, 3);  // no biome writer: the build is quick and places nothing
    SetGlobal(var::LevelVBorder, 240);
    SetGlobal(var::LevelRoomColor, -4);
    SetGlobal(var::ActiveRect, 0);
    SetGlobal(var::StageWidth, Global(var::StageRight) - Global(var::StageLeft));
    SetGlobal(var::StageHeight, Global(var::StageBottom) - Global(var::StageTop));
    SetGlobal(var::Debug, 1);
    SetGlobal(var::DebugBlockedX, 96);
    SetGlobal(var::NewLevelInit, 0);
    const size_t before = Occurrences(harness->ConsoleLog(), "New Game Started: ");
    Run(kzl_Script_GameBoardBeginStep);
    EXPECT_EQ(Occurrences(harness->ConsoleLog(), "New Game Started: "), before + 1);
    EXPECT_EQ(Global(var::NewLevelInit).Real(), 1);
    EXPECT_EQ(Global(var::DebugBlockedX).Real(), 999999999);
    Run(kzl_Script_GameBoardBeginStep);
    EXPECT_EQ(Occurrences(harness->ConsoleLog(), "New Game Started: "), before + 1);
    SetGlobal(var::Debug, 0);
}

// While paused, the begin step puts every running event alarm back by the step the alarm stage takes off; an alarm
// past the scheduled events, or one not running, is left to itself.
TEST_F(GameBoardRun, APausedGameHoldsTheScheduledEventAlarms) {
    SetGlobal(var::GState, 2);
    SetBoard(var::_EventCount, 2);
    SetAlarm(0, 30);
    SetAlarm(1, -1);
    SetAlarm(2, 30);
    harness->RunFrames(1);
    EXPECT_EQ(Alarm(0).Real(), 30);
    EXPECT_EQ(Alarm(1).Real(), -1);
    EXPECT_EQ(Alarm(2).Real(), 29);
    SetGlobal(var::GState, 1);
}

// An event due in 3 steps, paused for 300 steps, starts exactly 303 steps later.
TEST_F(GameBoardRun, PausingDelaysAScheduledEventByThePause) {
    {
        kzl::Scope s(board, board, "test");
        fn::ds_queue_enqueue(s, Global(var::EventQ), 4, 0, 20);
    }
    SetBoard(var::_EventCount, 1);
    SetAlarm(0, 3);
    SetGlobal(var::GState, 2);
    harness->RunFrames(300);
    EXPECT_EQ(Alarm(0).Real(), 3);
    SetGlobal(var::GState, 1);
    harness->RunFrames(2);
    EXPECT_TRUE(game_testing::InstancesOf(objects::ObjFXRain).empty());
    harness->RunFrames(1);
    EXPECT_EQ(game_testing::InstancesOf(objects::ObjFXRain).size(), 1u);
}

// Only a running game scrolls: the camera's border is the level's and the backgrounds follow the view.
TEST_F(GameBoardRun, TheEndStepScrollsOnlyWhileTheGameRuns) {
    ASSERT_NE(Player(), nullptr);
    SetGlobal(var::LevelHBorder, 320);
    SetGlobal(var::LevelParallaxArr, game_testing::Array({0.5, 1, 1, 1, 1, 1, 1, 1}));
    SetView(kViewX, 1000);
    SetBackground(kBackgroundVisible, 0, 1);
    const struct {
        double state, border, backgroundX;
    } cases[] = {{2, 7, 0}, {6, 7, 0}, {1, 320, 500}};
    for (const auto& c : cases) {
        SetGlobal(var::GState, c.state);
        SetView(kViewHBorder, 7);
        SetBackground(kBackgroundX, 0, 0);
        Run(kzl_Script_GameBoardEndStep);
        EXPECT_EQ(View(kViewHBorder).Real(), c.border) << c.state;
        EXPECT_EQ(Background(kBackgroundX, 0).Real(), c.backgroundX) << c.state;
    }
}

// With the view at 1000 and a factor of 0.5 a slot's place is 500. Close to it (at most SPEED_FAST off, at least
// 0.5) while the player stands still, the slot moves a quarter of the way; otherwise it jumps there.
TEST_F(GameBoardRun, ParallaxBackgroundsEaseOnlyWhenCloseAndThePlayerStandsStill) {
    CInstance* player = Player();
    ASSERT_NE(player, nullptr);
    SetGlobal(var::SPEED_FAST, 4);
    SetView(kViewX, 1000);
    const struct {
        double factor, visible, hspeed, from, to;
    } cases[] = {
        {0.5, 1, 0, 498, 498.5}, {0.5, 1, 0, 502, 501.5}, {0.5, 1, 0, 499.6, 500}, {0.5, 1, 0, 490, 500},
        {0.5, 1, 2, 498, 500},   {1, 1, 0, 498, 498},     {0.5, 0, 0, 498, 498},
    };
    for (const auto& c : cases) {
        SetGlobal(var::LevelParallaxArr, game_testing::Array({c.factor, 1, 1, 1, 1, 1, 1, 1}));
        SetBackground(kBackgroundVisible, 0, c.visible);
        SetBackground(kBackgroundX, 0, c.from);
        kzl::Scope p(player, player, "test");
        p.SetVar(builtin_var::hspeed, c.hspeed);
        Run(kzl_Script_GameBoardEndStep);
        EXPECT_DOUBLE_EQ(Background(kBackgroundX, 0).Real(), c.to) << c.factor << " " << c.visible << " " << c.from;
    }
}

// The panel is always drawn at view 0's left, 512 below its top; the vitals (bar sprite 233) and the nest (246)
// only with a player's animal; the minimap's backdrop (241, shown while auras are off) only while the game runs.
TEST_F(GameBoardRun, TheDrawShowsThePanelAndWithAPlayerItsVitalsAndWhileRunningTheMinimap) {
    SetView(kViewX, 1000);
    SetGlobal(var::CfgAuraOption, 0);
    {
        game_testing::BuiltinRecorder recorder({"draw_sprite", "draw_sprite_ext", "draw_sprite_part_ext"});
        Run(kzl_Script_GameBoardDraw);
        ASSERT_EQ(recorder.Calls().size(), 1u);
        EXPECT_EQ(recorder.Calls()[0], "draw_sprite(271, 0, 1000, 512)");
    }
    ASSERT_NE(Player(), nullptr);
    const struct {
        double state;
        bool minimap;
    } cases[] = {{1, true}, {2, false}};
    for (const auto& c : cases) {
        SetGlobal(var::GState, c.state);
        game_testing::BuiltinRecorder recorder({"draw_sprite", "draw_sprite_ext", "draw_sprite_part_ext"});
        Run(kzl_Script_GameBoardDraw);
        const std::vector<int> drawn = DrawnSprites(recorder.Calls());
        const std::set<int> sprites(drawn.begin(), drawn.end());
        EXPECT_EQ(drawn.at(0), sprites::spr_271_bottom_hud_panel);
        EXPECT_TRUE(sprites.count(sprites::spr_233_vital_bar)) << c.state;
        EXPECT_TRUE(sprites.count(sprites::spr_246_hud_nest_icon_total_points_p)) << c.state;
        EXPECT_EQ(sprites.count(sprites::spr_241_minimap_backdrop) == 1, c.minimap) << c.state;
    }
    SetGlobal(var::GState, 1);
}

// The pointer: the gamepad's arrow only with the gamepad as the mouse and no unit under it; the unit's cursor,
// at 4 frames a second, wherever the pointer is; nothing while paused or once the player's animal is doomed.
TEST_F(GameBoardRun, TheEndDrawDrawsEitherTheUnitsCursorOrTheGamepadArrow) {
    CInstance* player = Player();
    ASSERT_NE(player, nullptr);
    SetGlobal(var::PlayerGamepadX, 300);
    SetGlobal(var::PlayerGamepadY, 200);
    SetGlobal(var::PlayerGamepadRot, 45);
    SetGlobal(var::UnivX, 100);
    SetGlobal(var::UnivY, 120);
    SetGlobal(var::HeartBeat, 25);  // 2 cursor frames at 50 steps a second
    const double cursor = sprites::spr_038_prey_pointer_cursor;
    kzl::Scope b(board, board, "test");
    const double frames = fn::sprite_get_number(b, cursor).Real();
    const std::string cursorFrame = std::to_string(static_cast<int>(std::fmod(2, frames)));
    const struct {
        double state, gamepad, doomed, overUnit;
        std::string drawn;
    } cases[] = {
        {1, 1, 0, -4, "draw_sprite_ext(35, 0, 300, 200, 1, 1, 45, 16777215, 1)"},
        {1, 1, 0, 1, "draw_sprite(38, " + cursorFrame + ", 300, 200)"},
        {1, 0, 0, 1, "draw_sprite(38, " + cursorFrame + ", 100, 120)"},
        {1, 0, 0, -4, ""},
        {2, 1, 0, -4, ""},
        {1, 1, 1, 1, ""},
    };
    for (const auto& c : cases) {
        SetGlobal(var::GState, c.state);
        SetGlobal(var::MachineGamepadPresent, c.gamepad);
        SetGlobal(var::MachineGamepadAsMouse, c.gamepad);
        kzl::Slot(player, var::_PlayerIsDoomed) = c.doomed;
        kzl::Slot(player, var::_PlayerMouseOverInst) = c.overUnit > 0 ? Global(var::PlayerInst) : Value(c.overUnit);
        kzl::Slot(player, var::_PlayerMouseOverSpr) = cursor;
        game_testing::BuiltinRecorder recorder({"draw_sprite", "draw_sprite_ext"});
        Run(kzl_Script_GameBoardEndDraw);
        const std::vector<std::string> expected = c.drawn.empty() ? std::vector<std::string>{}
                                                                  : std::vector<std::string>{c.drawn};
        EXPECT_EQ(recorder.Calls(), expected) << c.state << " " << c.gamepad << " " << c.doomed << " " << c.overUnit;
    }
    kzl::Slot(player, var::_PlayerIsDoomed) = 0;
    SetGlobal(var::GState, 1);
}

// The tear-down runs for Destroy, Room End and Game End alike. The second run frees nothing: not even a structure
// that has since been given a handle the board once held. The custom pointer gets back its menu image.
TEST_F(GameBoardRun, TheTearDownFreesEachStructureOnceHoweverOftenItRuns) {
    CInstance* pointer = Make(objects::ObjCursorGui, 0, 0);
    ASSERT_NE(pointer, nullptr);
    kzl::Slot(pointer, var::_SprIx) = 34;
    SetGlobal(var::CfgCustomCursor, 1);
    kzl::Scope s(board, board, "test");
    kzl::CallScript(s, kzl_Script_SetupPathfinding);
    const Value blockGrid = Global(var::BlockGrid);
    SetGlobal(var::ActiveRect, 1);
    SetGlobal(var::NewLevelInit, 1);

    Run(kzl_Script_GameBoardDestroy);
    for (const var::Slot slot : kStructures) EXPECT_EQ(Global(slot).Real(), -4);
    EXPECT_FALSE(static_cast<bool>(fn::ds_exists(s, blockGrid, 5)));
    EXPECT_EQ(Global(var::ActiveRect).Real(), 0);
    EXPECT_EQ(Global(var::NewLevelInit).Real(), 0);
    EXPECT_EQ(Value(kzl::Slot(pointer, var::_SprIx)).Real(), 33);
    SetGlobal(var::CfgCustomCursor, 0);

    const Value reused = fn::ds_grid_create(s, 2, 2);
    Run(kzl_Script_GameBoardDestroy);
    EXPECT_TRUE(static_cast<bool>(fn::ds_exists(s, reused, 5)));
    for (const var::Slot slot : kStructures) EXPECT_EQ(Global(slot).Real(), -4);
    fn::ds_grid_destroy(s, reused);
}

}  // namespace game_board_controller_run_test
