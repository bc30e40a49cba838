// The transport portal in the game room of the game's own data file, headless: its unit record, and the touch of
// the player's animal that carries it to the section it leads to, widening a narrow board to two sections and
// leaving a wider one as it is, which nothing else's touch does.
#include "game/levels/transport_portal.h"

#include <gtest/gtest.h>

#include "core/game_code.h"
#include "core/instance.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/legacy/legacy_views.h"
#include "game/levels/board_grid.h"
#include "game/testing/level_start_room.h"
#include "game_asset_indices.h"

namespace transport_portal_run_test {

using kzl::Value;

class TransportPortalRun : public game_testing::LevelStartRoomTest {
protected:
    void SetUp() override {
        LevelStartRoomTest::SetUp();
        if (HasFatalFailure()) return;
        player = PlaceLevelPlayer(0, 600, 300);
        ASSERT_NE(player, nullptr);
        portal = Make(objects::ObjTransPort, 700, 300);
        ASSERT_NE(portal, nullptr);
    }
    void Touch(CInstance* unit) {
        kzl_Object_ObjTransPort_Collision_512be3c5_42b2_4949_9da5_b453331e3630(portal, unit);
    }
    static Value Member(CInstance* instance, var::Slot slot) { return Value(kzl::Slot(instance, slot)); }
    double ViewX() {
        kzl::Scope s(controller, controller, "test");
        return kzl::CallScript(s, kzl_Script___view_get, 0, 0).Real();
    }
    // A block of the board at (x, y), switched off; its id.
    double SwitchedOffBlock(double x, double y) {
        kzl::Scope s(controller, controller, "test");
        const Value id = kzl::CallScript(s, kzl_Script_instance_create, x, y, objects::ObjPlayerGate);
        fn::instance_deactivate_object(s, id);
        return id.Real();
    }
    bool Active(double id) {
        kzl::Scope s(controller, controller, "test");
        return static_cast<bool>(fn::instance_exists(s, id));
    }

    CInstance* player = nullptr;
    CInstance* portal = nullptr;
};

TEST_F(TransportPortalRun, ThePortalIsAStillUnitLeadingToSectionThree) {
    EXPECT_EQ(Member(portal, var::_Tag).Text(), std::string("TransPort"));
    EXPECT_EQ(Member(portal, var::_Spec).Real(), sprites::spr_279_transport_portal_species_spr);
    EXPECT_EQ(Member(portal, var::_LayerId).Real(), 1);
    EXPECT_EQ(portal->depth, 1);
    EXPECT_EQ(Member(portal, var::_TransSection).Real(), 3);
    EXPECT_EQ(Member(portal, var::_TransPlayerX).Real(), 3584);
    EXPECT_EQ(Member(portal, var::_TransPlayerY).Real(), 352);
    EXPECT_EQ(Member(portal, var::_PostInit).Real(), 0);
}

// A prey's touch, or the player's while the game is paused, over or not ready, leaves everything where it was.
TEST_F(TransportPortalRun, OnlyThePlayersTouchWhileTheGameRunsCarriesIt) {
    CInstance* rabbit = Make(objects::ObjRabbit, 700, 330);
    ASSERT_NE(rabbit, nullptr);
    const struct {
        CInstance* unit;
        double state;
    } touches[] = {{rabbit, 1}, {player, 2}, {player, 4}, {player, 6}};
    const double placedX = player->x;
    for (const auto& t : touches) {
        SetGlobal(var::GState, t.state);
        Touch(t.unit);
        EXPECT_EQ(player->x, placedX) << t.state;
        EXPECT_EQ(Global(var::LevelMaxSections).Real(), 16) << t.state;
        EXPECT_EQ(ViewX(), 0) << t.state;
    }
    SetGlobal(var::GState, 1);
}

// On a board of two sections or fewer the touch carries the animal into the second section and makes the board
// two sections wide; a played level's board of sixteen keeps its width, its stage and its grids, and the animal
// lands in section 3. Either way the animal rests without targets, the view shows the section it lands in, and
// only the band of that view from the stage top to just below the stage is woken.
TEST_F(TransportPortalRun, ThePlayersTouchCarriesItToItsSectionAndNeverNarrowsAWiderBoard) {
    const struct {
        int sections;
        int landingSection;
        int sectionsAfter;
    } boards[] = {{1, 1, 2}, {16, 3, 16}};
    for (const auto& board : boards) {
        SetGlobal(var::LevelMaxSections, board.sections);
        {
            kzl::Scope s(controller, controller, "test");
            kzl::CallScript(s, kzl_Script_MainSetDimensionsStage, 32, 160, board.sections * 1024 - 32, 352);
            kzl::CallScript(s, kzl_Script_SetupPathfinding);
        }
        const double stageWidth = Global(var::StageWidth).Real();
        const double gridWidth = [&] {
            kzl::Scope s(controller, controller, "test");
            return fn::ds_grid_width(s, Global(var::BlockGrid)).Real();
        }();
        player->x = 600;
        kzl::Slot(player, var::_UState) = 4;
        {
            kzl::Scope p(player, player, "test");
            p.SetVar(builtin_var::speed, 3);
            kzl::Slot(player, var::_LTargetX) = 900;
            kzl::Slot(player, var::_STargetX) = 900;
        }
        const double landingLeft = board.landingSection * 1024.0;
        const double inBand = SwitchedOffBlock(landingLeft + 476, 300);
        const double rightOfBand = SwitchedOffBlock(landingLeft + 1976, 300);
        const double aboveStage = SwitchedOffBlock(landingLeft + 476, 64);

        Touch(player);
        EXPECT_EQ(player->x, landingLeft + 512) << board.sections;
        EXPECT_EQ(player->y, 352) << board.sections;
        EXPECT_EQ(Member(player, var::_UState).Real(), 1) << board.sections;
        EXPECT_EQ(player->speed, 0) << board.sections;
        EXPECT_EQ(Member(player, var::_LTargetX).Real(), 999999999) << board.sections;
        EXPECT_EQ(Member(player, var::_STargetX).Real(), 999999999) << board.sections;
        EXPECT_EQ(Global(var::LevelMaxSections).Real(), board.sectionsAfter) << board.sections;
        EXPECT_EQ(ViewX(), landingLeft) << board.sections;
        EXPECT_EQ(Global(var::StageLeft).Real(), 32) << board.sections;
        EXPECT_EQ(Global(var::StageTop).Real(), 160) << board.sections;
        EXPECT_EQ(Global(var::StageBottom).Real(), 480) << board.sections;
        kzl::Scope s(controller, controller, "test");
        if (board.sections <= 2) {
            EXPECT_EQ(Global(var::StageWidth).Real(), 2016);
            EXPECT_EQ(Global(var::StageRight).Real(), 2016);
            EXPECT_EQ(fn::ds_grid_width(s, Global(var::BlockGrid)).Real(), 64);
        } else {
            EXPECT_EQ(Global(var::StageWidth).Real(), stageWidth);
            EXPECT_EQ(fn::ds_grid_width(s, Global(var::BlockGrid)).Real(), gridWidth);
        }
        EXPECT_TRUE(Active(inBand)) << board.sections;
        EXPECT_FALSE(Active(rightOfBand)) << board.sections;
        EXPECT_FALSE(Active(aboveStage)) << board.sections;
    }
}

}  // namespace transport_portal_run_test
