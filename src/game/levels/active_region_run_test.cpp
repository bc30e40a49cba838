// The game's own data file run headless with the game's code: in the game room (16384 pixels wide, view 0 1024
// pixels wide), the band of live instances is set up around the player's page and follows the view column by
// column as the main controller's begin step moves it. Blocks of the board (player gates, 32 x 32) stand where
// the strips reach; the room's own buttons stand in for the tokens, buttons and cursor the band leaves alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "core/testing/builtin_calls.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/legacy/legacy_views.h"
#include "game/legacy/object_depths.h"
#include "game/levels/active_region.h"
#include "game/shell/canvas_window.h"
#include "game/testing/coloured_sprite_game.h"
#include "game/testing/game_room.h"
#include "game/testing/room_instances.h"
#include "game_asset_indices.h"
#include "shell/testing/runner_harness.h"
#include "world/game_builtins.h"
#include "world/run_state.h"

namespace active_region_run_test {

using game_testing::Numbers;
using kzl::Value;

constexpr double kRoomWidth = 16384;
constexpr double kBandWidth = 1024 + 128;
constexpr double kMostLeft = kRoomWidth - kBandWidth;
constexpr int kViewX = 0;
constexpr int kViewY = 1;
// The board alone leaves the frame opaque; the bottom panel is a see-through strip, so where it lies the frame keeps
// less than full alpha (RGBA bytes: alpha is the high byte).
bool PanelDrawnAt(int32_t x, int32_t y) { return (game_testing::PixelAt(x, y) >> 24) < 0xFFu; }

class ActiveRegionRun : public game_testing::GameRoomTest {
protected:
    void SetUp() override {
        GameRoomTest::SetUp();
        if (HasFatalFailure()) return;
        board = game_testing::GameBoard();
        ASSERT_NE(board, nullptr);
        ASSERT_EQ(Number(var::GState), 1);
        ASSERT_EQ(Number(var::ActiveRect), 0);
        ASSERT_EQ(Number(var::PlayerInst), -4);
        // The view's design size, as the start screen sets it, and the stage, as the level build sets it.
        kzl::Scope s(controller, controller, "test");
        kzl::CallScript(s, kzl_Script_MainSetDimensionsView, 0, 0, 1024, 600);
        kzl::CallScript(s, kzl_Script_MainSetDimensionsStage, 0, 64, kRoomWidth, 480);
        ASSERT_EQ(Number(var::StageBottom), 512);
    }
    static double Number(var::Slot slot) { return Global(slot).Real(); }
    std::vector<double> Band() const { return Numbers(Global(var::ActiveRect)); }
    double BandLeft() const { return Band().at(0); }

    // A block of the board with its left edge at x and its top at y; its id.
    double Block(double x, double y = 300) {
        kzl::Scope s(controller, controller, "test");
        return kzl::CallScript(s, kzl_Script_instance_create, x, y, objects::ObjPlayerGate).Real();
    }
    // Whether an instance query finds the instance (or an instance of the object).
    bool Active(double target) {
        kzl::Scope s(controller, controller, "test");
        return static_cast<bool>(fn::instance_exists(s, target));
    }
    double View(int code) {
        kzl::Scope s(controller, controller, "test");
        return kzl::CallScript(s, kzl_Script___view_get, code, 0).Real();
    }
    void MoveView(double x, double y = 0) {
        kzl::Scope s(controller, controller, "test");
        kzl::CallScript(s, kzl_Script___view_set, kViewX, 0, x);
        kzl::CallScript(s, kzl_Script___view_set, kViewY, 0, y);
    }
    // The level build's call, made by the board.
    void SetUpBand() {
        kzl::Scope s(board, board, "test");
        kzl::CallScript(s, kzl_Script_LevelRoomSpawn, true);
    }
    // The view moved, then one frame, whose begin step moves the band.
    void ScrollTo(double x) {
        MoveView(x);
        harness->RunFrames(1);
    }

    CInstance* board = nullptr;
};

// With no player's animal yet the band starts on the first page instead of failing on the missing instance.
TEST_F(ActiveRegionRun, WithoutAPlayerTheBandStartsAtTheBoardsLeftEnd) {
    const double inside = Block(1100);
    const double beyond = Block(1200);
    MoveView(0, 200);
    SetUpBand();
    const double h = 512 + 32;
    EXPECT_EQ(Band(), (std::vector<double>{0, 0, kBandWidth, h, 0, 0, kMostLeft, 0}));
    EXPECT_EQ(View(kViewX), 0);
    EXPECT_EQ(View(kViewY), 0);
    EXPECT_TRUE(Active(inside));
    EXPECT_FALSE(Active(beyond));
}

// The page of the player's animal: everything left of the band and right of it is switched off, and the band ends
// the call at the page's left edge less the margin, where the view is.
TEST_F(ActiveRegionRun, TheBandStartsOnThePlayersPage) {
    const double player = Block(5000, 300);
    SetGlobal(var::PlayerInst, player);
    const struct {
        double x;
        bool active;
    } blocks[] = {{100, false}, {4000, false}, {4040, true}, {5100, true}, {5190, false}, {9000, false}};
    std::vector<double> ids;
    for (const auto& b : blocks) ids.push_back(Block(b.x));
    MoveView(700, 100);
    SetUpBand();
    EXPECT_EQ(View(kViewX), 4096);
    EXPECT_EQ(View(kViewY), 0);
    const std::vector<double> band = Band();
    EXPECT_EQ(band.at(0), 4096 - 64);
    EXPECT_EQ(band.at(1), 0);
    EXPECT_EQ(band.at(3), 544);
    for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(Active(ids[i]), blocks[i].active) << blocks[i].x;
    EXPECT_TRUE(Active(player));
}

TEST_F(ActiveRegionRun, TheBandFollowsTheViewsColumnWithinTheRoom) {
    SetUpBand();
    const struct {
        double viewX, viewY, bandLeft;
    } steps[] = {
        {0, 0, 0},        {95, 0, 0},     {96, 0, 32},     {127, 300, 32}, {128, 0, 64},
        {64, 0, 0},       {5000, 0, 4928}, {15360, 0, kMostLeft}, {16000, 0, kMostLeft}, {15295, 0, 15200},
    };
    for (const auto& step : steps) {
        MoveView(step.viewX, step.viewY);
        harness->RunFrames(1);
        const std::vector<double> band = Band();
        EXPECT_EQ(band.at(0), step.bandLeft) << step.viewX;
        EXPECT_EQ(band.at(1), 0) << step.viewX;
        EXPECT_EQ(band.at(3), 544) << step.viewX;
    }
}

// One column to the right switches on the strip past the band's right end and off the strip at its old left end;
// less than a column changes nothing; one column back undoes it.
TEST_F(ActiveRegionRun, AColumnsScrollSwitchesOneStripOnAndOneOff) {
    SetUpBand();
    ScrollTo(1088);
    ASSERT_EQ(BandLeft(), 1024);
    const double leftEnd = Block(1030);       // in the strip from 1024 to 1056
    const double pastLeftEnd = Block(1060);   // right of it
    const double pastRightEnd = Block(2180);  // in the strip from 2176 to 2208
    const double farther = Block(2210);       // right of it
    for (double id : {pastRightEnd, farther}) {
        kzl::Scope s(controller, controller, "test");
        fn::instance_deactivate_object(s, id);
    }

    ScrollTo(1120);
    EXPECT_EQ(BandLeft(), 1056);
    EXPECT_FALSE(Active(leftEnd));
    EXPECT_TRUE(Active(pastLeftEnd));
    EXPECT_TRUE(Active(pastRightEnd));
    EXPECT_FALSE(Active(farther));

    ScrollTo(1140);
    EXPECT_EQ(BandLeft(), 1056);
    EXPECT_FALSE(Active(leftEnd));
    EXPECT_TRUE(Active(pastRightEnd));

    ScrollTo(1088);
    EXPECT_EQ(BandLeft(), 1024);
    EXPECT_TRUE(Active(leftEnd));
    EXPECT_TRUE(Active(pastLeftEnd));
    EXPECT_FALSE(Active(pastRightEnd));
    EXPECT_FALSE(Active(farther));
}

// The buttons of the game room stand on the board's first page, inside the strip a long jump switches off: they
// are switched on again, the board's blocks beside them are not.
TEST_F(ActiveRegionRun, WhatIsNotOfTheBoardStaysActiveInAStripSwitchedOff) {
    ASSERT_TRUE(Active(objects::ObjButtonPause));
    ASSERT_TRUE(Active(objects::ObjButtonFoodWeb));
    const double block = Block(900, 8);
    SetUpBand();
    ScrollTo(4096);
    EXPECT_EQ(BandLeft(), 4032);
    EXPECT_FALSE(Active(block));
    EXPECT_TRUE(Active(objects::ObjButtonPause));
    EXPECT_TRUE(Active(objects::ObjButtonFoodWeb));
    EXPECT_TRUE(Active(objects::ObjMain));
    EXPECT_TRUE(Active(objects::ObjGameBoard));
}

// The board draws the HUD from its layer at depth -10000, which board objects join in play (tree tops, flying
// birds, carried units); one that joins it goes to the front, ahead of the board. When a strip switches it off, the
// board still runs and draws the HUD. (A player gate sets its own depth at every step, so it joins the board's
// layer in the very frame the strip catches it.)
TEST_F(ActiveRegionRun, TheHudStaysDrawnWhenAStripSwitchesOffABoardObjectOfItsLayer) {
    const double block = Block(300);
    SetUpBand();
    kzl::Scope b(board, board, "test");
    b.SetVar(builtin_var::visible, true);
    harness->RunFrames(1);
    ASSERT_TRUE(PanelDrawnAt(100, 556));
    core_testing::Call("layer_add_instance", {board->layer, block});
    ScrollTo(4096);
    ASSERT_EQ(Instance_FindById(static_cast<int32_t>(block))->layer, board->layer);
    ASSERT_FALSE(Active(block));
    EXPECT_TRUE(Active(objects::ObjGameBoard));
    harness->RunFrames(1);
    EXPECT_TRUE(PanelDrawnAt(100, 556));
}

TEST_F(ActiveRegionRun, NothingMovesWhileTheBandIsOff) {
    const double block = Block(100);
    const struct {
        const char* what;
        var::Slot slot;
        double value;
    } conditions[] = {{"no band", var::ActiveRect, 0}, {"paused", var::GState, 2}, {"debugging", var::DebugDeact, 1}};
    for (const auto& c : conditions) {
        SetGlobal(var::ActiveRect, 0);
        SetUpBand();
        const std::vector<double> band = Band();
        SetGlobal(c.slot, c.value);
        ScrollTo(4096);
        EXPECT_EQ(Numbers(Global(var::ActiveRect)), c.slot == var::ActiveRect ? std::vector<double>{} : band)
            << c.what;
        EXPECT_TRUE(Active(block)) << c.what;
        SetGlobal(var::GState, 1);
        SetGlobal(var::DebugDeact, 0);
        ScrollTo(0);
    }
}

// Another room than the game room keeps the band where it is, whether asked to set one up or to move it.
TEST_F(ActiveRegionRun, OutsideTheGameRoomNothingMoves) {
    SetUpBand();
    const std::vector<double> band = Band();
    const Value rectangle = Global(var::ActiveRect);
    Command_RoomGoto(rooms::RoomHelp);
    harness->RunFrames(1);
    ASSERT_EQ(run::currentRoomIndex, rooms::RoomHelp);
    // Leaving the game room tore the board down, its band with it; a band standing outside the game room stays put.
    EXPECT_EQ(Number(var::ActiveRect), 0);
    SetGlobal(var::ActiveRect, rectangle);
    const std::vector<CInstance*> controllers = game_testing::InstancesOf(objects::ObjMain);
    ASSERT_EQ(controllers.size(), 1u);
    controller = controllers[0];
    SetGlobal(var::GState, 1);
    const double block = Block(100);
    MoveView(4096);
    kzl::Scope s(controller, controller, "test");
    kzl::CallScript(s, kzl_Script_LevelRoomSpawn, false);
    EXPECT_EQ(Band(), band);
    SetGlobal(var::ActiveRect, 0);
    kzl::CallScript(s, kzl_Script_LevelRoomSpawn, true);
    EXPECT_EQ(Number(var::ActiveRect), 0);
    EXPECT_TRUE(Active(block));
    EXPECT_EQ(View(kViewX), 4096);
}

}  // namespace active_region_run_test
