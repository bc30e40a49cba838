/*
 * Checks the markers and the depth order on hand-made instances, and the camera scroll only for
 * the case without a player. The marker tests run the scripts as the player's animal, then look
 * the marker up by its object index, since the scripts do not return its id. The player's chase
 * target is shared state between calls: each unit-target call clears it before deciding whether to
 * set a new one.
 */
#include "game/units/board_view.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/testing/instance_world.h"
#include "core/variable_access.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"
#include "core/variable_names.h"
#include "shell/builtins_registration.h"
#include "world/room.h"

namespace board_view_test {

using kzl::Value;

// These two must equal the object indices under which the scripts create their markers, or the
// lookups find nothing.
constexpr int kTrackMarker = 109;
constexpr int kUnitMarker = 110;

// Objects 0 to 110, the player's animal and a unit it may chase.
class BoardView : public game_testing::GameCodeTest {
protected:
    void SetUp() override {
        BuiltinVariables_RegisterGroups();
        GameCodeTest::SetUp();
        // The bound is inclusive, so that index 110 itself exists.
        for (int i = 0; i <= kUnitMarker; ++i) world.AddObject();
        // New markers take ids after the room's last; keep them clear of the instances made here.
        Room_LastInstanceId = 200000;
        player = world.Create(1, 0, 40, 60);
        prey = world.Create(2, 0, 300, 300);
        Global(var::PlayerInst) = player->id;
        Var(player, var::_PlayerIsDoomed) = 0;
        Var(player, var::_TargInst) = -4;
    }

    static kzl::Slot Var(CInstance* unit, var::Slot slot) { return kzl::Slot(unit, slot); }
    double Markers(int object) {
        kzl::Scope s(player, player, "test");
        return fn::instance_number(s, object).Real();
    }
    // A variable of the live marker of the object (a marker destroyed in this step is passed over).
    static Value MarkerMember(int object, var::Slot slot) {
        // Passing an object index instead of an instance id is what selects the marker; a failed
        // read is reported by the expectation.
        Value out;
        EXPECT_TRUE(Variable_GetTargetValue(object, kVariableIdBase + slot, ARRAY_INDEX_NONE, out.Raw()));
        return out;
    }

    void TearDown() override {
        // The id counter is a global that outlives the fixture, so the raised value must not leak
        // into later tests.
        Room_LastInstanceId = 100000;
        GameCodeTest::TearDown();
    }

    InstanceWorld world{var::kSlotCount};
    CInstance* player = nullptr;
    CInstance* prey = nullptr;
};

// The second click leaves one marker, at the new point (120, 220), while its parent position is
// still the player's (40, 60). A first argument of 0 only removes the marker.
TEST_F(BoardView, AGroundClickReplacesTheTrackMarkerWhichRemembersWhereThePlayerStood) {
    RunAs(player, kzl_Script_SetAnimatedTrackTarget, 1, 100, 200);
    RunAs(player, kzl_Script_SetAnimatedTrackTarget, 1, 120, 220);
    ASSERT_EQ(Markers(kTrackMarker), 1);
    EXPECT_EQ(kzl::TargetVar(kTrackMarker, builtin_var::x).Real(), 120);
    EXPECT_EQ(kzl::TargetVar(kTrackMarker, builtin_var::y).Real(), 220);
    EXPECT_EQ(MarkerMember(kTrackMarker, var::_ParentX).Real(), 40);
    EXPECT_EQ(MarkerMember(kTrackMarker, var::_ParentY).Real(), 60);
    RunAs(player, kzl_Script_SetAnimatedTrackTarget, 0, 0, 0);
    EXPECT_EQ(Markers(kTrackMarker), 0);
}

TEST_F(BoardView, AUnitClickMarksTheTargetAndRecordsItOnThePlayer) {
    RunAs(player, kzl_Script_SetAnimatedUnitTarget, 1, prey->id);
    ASSERT_EQ(Markers(kUnitMarker), 1);
    EXPECT_EQ(MarkerMember(kUnitMarker, var::_EyesFollowInst).Real(), prey->id);
    // The marker starts at the player's x of 40, not at the prey's 300; only the followed instance
    // ties it to the prey.
    EXPECT_EQ(kzl::TargetVar(kUnitMarker, builtin_var::x).Real(), 40);
    EXPECT_EQ(Value(Var(player, var::_TargInst)).Real(), prey->id);
    // A target that is gone removes the marker and leaves no chase target.
    RunAs(player, kzl_Script_SetAnimatedUnitTarget, 1, 123456);
    EXPECT_EQ(Markers(kUnitMarker), 0);
    EXPECT_EQ(Value(Var(player, var::_TargInst)).Real(), -4);
    // Sets a marker and a target again, so that the following call with 0 has something to clear.
    RunAs(player, kzl_Script_SetAnimatedUnitTarget, 1, prey->id);
    RunAs(player, kzl_Script_SetAnimatedUnitTarget, 0, prey->id);
    EXPECT_EQ(Markers(kUnitMarker), 0);
    EXPECT_EQ(Value(Var(player, var::_TargInst)).Real(), -4);
}

TEST_F(BoardView, ADoomedPlayerGetsNoMarkers) {
    // Both markers and a chase target exist before the player is doomed, so the zeros below show
    // that a doomed call still removes the old ones and merely creates none.
    RunAs(player, kzl_Script_SetAnimatedTrackTarget, 1, 100, 200);
    RunAs(player, kzl_Script_SetAnimatedUnitTarget, 1, prey->id);
    Var(player, var::_PlayerIsDoomed) = 1;
    RunAs(player, kzl_Script_SetAnimatedTrackTarget, 1, 100, 200);
    RunAs(player, kzl_Script_SetAnimatedUnitTarget, 1, prey->id);
    EXPECT_EQ(Markers(kTrackMarker), 0);
    EXPECT_EQ(Markers(kUnitMarker), 0);
    EXPECT_EQ(Value(Var(player, var::_TargInst)).Real(), -4);
}

// Depth is the layer id minus the box bottom: 1000 - 300 = 700 and 1000 - 301 = 699, so the lower
// unit gets the smaller depth.
TEST_F(BoardView, DepthFollowsTheBottomOfTheBoxWithinTheLayer) {
    std::vector<double> depths;
    for (float y : {300.0f, 301.0f}) {
        CInstance* unit = world.Create(3, 0, 10, y);  // no sprite: the box bottom is y
        Var(unit, var::_LayerId) = 1000;
        RunAs(unit, kzl_Script_SetDepthZSorted);
        kzl::Scope s(unit, unit, "test");
        EXPECT_EQ(s.Var(builtin_var::bbox_bottom).Real(), y);
        depths.push_back(s.Var(builtin_var::depth).Real());
    }
    EXPECT_EQ(depths, (std::vector<double>{700, 699}));
}

// The function returns before it reads the view, so this case needs no running room.
TEST_F(BoardView, WithoutAPlayerTheCameraScrollAnswersZero) {
    Global(var::PlayerInst) = -4;
    EXPECT_EQ(Run(kzl_Script_SetCameraScroll).Real(), 0);
}

}  // namespace board_view_test
