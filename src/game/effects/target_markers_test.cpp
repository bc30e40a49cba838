/*
 * Calls the event functions of the two markers one at a time on instances in a small test world,
 * with no running room, and checks the variables they leave behind. The fixture makes the animal,
 * the unit and the globals the events read, and its helpers create a marker, run its Create event
 * and only then fill in what Create had reset. A test then calls Step, Alarm, Draw or Destroy by
 * hand, in the order it needs. Motion does not run between the calls, so a test that needs a moved
 * marker sets its position and previous position itself. Drawing is compared as text, from a
 * record of the draw calls.
 */
#include "game/effects/target_markers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "game/effects/testing/effects_world.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/testing/builtin_recorder.h"

namespace target_markers_test {

using kzl::Value;

// The object numbers that Count uses to look for markers still alive.
constexpr int kTrackMarker = 109;
constexpr int kUnitMarker = 110;
constexpr double kRun = 8;

// The player's animal at (100, 100) and a unit at (400, 100), neither with a sprite, both plain land animals awake;
// the game ready and played by the player.
class TargetMarkers : public game_testing::EffectsTest {
protected:
    // The base SetUp must come first, as it prepares the world the instances are made in.
    void SetUp() override {
        EffectsTest::SetUp();
        player = world.Create(1, 0, 100, 100);
        unit = world.Create(2, 0, 400, 100);
        for (CInstance* animal : {player, unit}) {
            // Family 1 is not the pond family, _Cat 0 has no flyer bit and state 1 is not sleep,
            // so the unit can be chased until a test changes one of them.
            Var(animal, var::_Fam) = 1;
            Var(animal, var::_Cat) = 0;
            Var(animal, var::_UState) = 1;
        }
        // The animal starts with a target so that a test can see the marker's Destroy clear it.
        Var(player, var::_TargInst) = unit->id;
        Global(var::PlayerInst) = player->id;
        Global(var::GState) = 1;
        Global(var::CfgIdlePlay) = 0;
        Global(var::IsGameTrainMode) = 0;
        Global(var::SPEED_RUN) = kRun;
    }

    // A track marker placed on (x, y) by the animal standing on (fromX, fromY), as SetAnimatedTrackTarget does.
    CInstance* TrackMarker(double x, double y, double fromX, double fromY) {
        // The Create event is called by hand and sets _ParentX and _ParentY to 0, so the animal's
        // place is written after it. Written before, it would be lost and Step would measure from
        // (0, 0).
        CInstance* marker = world.Create(kTrackMarker, 0, static_cast<float>(x), static_cast<float>(y));
        marker->spriteIndex = kSquareSprite;
        kzl_Object_ObjAnimatedTrackTarget_Create_0(marker, marker);
        Var(marker, var::_ParentX) = fromX;
        Var(marker, var::_ParentY) = fromY;
        return marker;
    }
    // A unit marker on (x, y) that follows the unit.
    CInstance* UnitMarker(double x, double y, CInstance* target) {
        // Create sets _EyesFollowInst to no instance, so the target has to follow it. A marker
        // left without one destroys itself in its first Step.
        CInstance* marker = world.Create(kUnitMarker, 0, static_cast<float>(x), static_cast<float>(y));
        marker->spriteIndex = kSquareSprite;
        kzl_Object_ObjAnimatedUnitTarget_Create_0(marker, marker);
        Var(marker, var::_EyesFollowInst) = target->id;
        return marker;
    }
    // Moves an instance as the motion stage would, from where it stood in the previous step.
    static void Move(CInstance* instance, double fromX, double fromY, double x, double y) {
        // The instance is first put on its old place, then the previous position is written, and
        // the new place comes last. Draw takes the difference between the two as the distance
        // moved in one step.
        Set(instance, builtin_var::x, fromX);
        Set(instance, builtin_var::y, fromY);
        Set(instance, builtin_var::xprevious, fromX);
        Set(instance, builtin_var::yprevious, fromY);
        Set(instance, builtin_var::x, x);
        Set(instance, builtin_var::y, y);
    }

    // The event is a template argument, so one helper serves both markers. It returns the two
    // recorded builtins as text in call order, for example "draw_set_alpha(1)". An event that
    // returns early gives an empty list.
    template <CompiledEvent kDraw>
    static std::vector<std::string> Drawn(CInstance* marker) {
        game_testing::BuiltinRecorder recorder({"draw_sprite_ext", "draw_set_alpha"});
        kDraw(marker, marker);
        return recorder.Take();
    }

    CInstance* player = nullptr;
    CInstance* unit = nullptr;
};

// An alarm of -1 is the mark of an unarmed marker, and Step arms it only on that value. The fade
// of 0.1 is a placeholder until Step works out the real one.
TEST_F(TargetMarkers, ATrackMarkerStartsHiddenAndUnarmedOnTheGroundLayer) {
    CInstance* marker = TrackMarker(300, 100, 100, 100);
    EXPECT_EQ(Get(marker, var::_Alpha), 1);
    EXPECT_EQ(Get(marker, var::_AlphaStep), 0.1);
    EXPECT_EQ(Get(marker, var::_LayerId), 0);
    EXPECT_EQ(Get(marker, builtin_var::depth), 0);
    EXPECT_EQ(Get(marker, builtin_var::visible), 0);
    EXPECT_FLOAT_EQ(Get(marker, builtin_var::image_speed), 0.12);
    EXPECT_EQ(Get(marker, builtin_var::alarm, 0), -1);
}

// Cells are 32 px wide, so x 120 and x 100 both give cell 3 while 128 gives cell 4. The cell
// decides whether the marker is armed and the distance only how long it lives: the third case
// lives a single step, as 5 / 8 + 1 is 1.625 and the alarm keeps 1.
TEST_F(TargetMarkers, ATrackMarkerOutsideTheAnimalsCellLivesItsRunTimeAndFadesBySevenTenthsOverIt) {
    const struct {
        double x, y, fromX, fromY;
        double life;  // -1: hidden and unarmed
    } cases[] = {
        {120, 110, 100, 100, -1},  // both in cell (3, 3)
        {128, 100, 100, 100, 4},   // 28 px: 28 / 8 + 1 = 4.5, kept whole
        {100, 95, 100, 100, 1},    // the cell above, 5 px away
        {40, 400, 40, 40, 46},     // 360 / 8 + 1
        {10, 5, -10, 5, -1},       // -10 / 32 drops its fraction toward 0: the same cell
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << " from " << c.fromX << ", " << c.fromY);
        CInstance* marker = TrackMarker(c.x, c.y, c.fromX, c.fromY);
        kzl_Object_ObjAnimatedTrackTarget_Step_0(marker, marker);
        EXPECT_EQ(Get(marker, builtin_var::visible), c.life > 0 ? 1 : 0);
        EXPECT_EQ(Get(marker, builtin_var::alarm, 0), c.life);
        // The fade is worked out from the alarm as read back, not from the distance: for 28 px it
        // is 0.7 / 4 = 0.175, not 0.7 / 4.5. An unarmed marker still has the 0.1 from Create.
        EXPECT_DOUBLE_EQ(Get(marker, var::_AlphaStep), c.life > 0 ? 0.7 / c.life : 0.1);
    }
}

TEST_F(TargetMarkers, AnArmedTrackMarkerIsNotArmedAgain) {
    CInstance* marker = TrackMarker(400, 100, 100, 100);
    kzl_Object_ObjAnimatedTrackTarget_Step_0(marker, marker);
    // 300 px at 8 px a step, plus 1, is 38.5, kept as 38.
    ASSERT_EQ(Get(marker, builtin_var::alarm, 0), 38);
    marker->alarms[0] = 20;
    // The animal is now in cell 11 and the point in cell 12, so the cells still differ and a
    // second arming would be possible. It would set the alarm to 20 / 8 + 1, kept as 3, which the
    // checks below would notice.
    Var(marker, var::_ParentX) = 380;
    kzl_Object_ObjAnimatedTrackTarget_Step_0(marker, marker);
    EXPECT_EQ(Get(marker, builtin_var::alarm, 0), 20);
    EXPECT_EQ(Get(marker, builtin_var::visible), 1);
    EXPECT_DOUBLE_EQ(Get(marker, var::_AlphaStep), 0.7 / 38);
}

// Each Draw takes 0.175 off before it draws, so the first frame already shows 0.825 and the fourth
// 0.3. The closing draw_set_alpha(1) puts back the alpha that other drawing uses.
TEST_F(TargetMarkers, ATrackMarkerFadesToThreeTenthsOverItsLifeAndNeverBelowNothing) {
    CInstance* marker = TrackMarker(128, 100, 100, 100);
    kzl_Object_ObjAnimatedTrackTarget_Step_0(marker, marker);  // a life of 4 steps
    EXPECT_EQ(Drawn<kzl_Object_ObjAnimatedTrackTarget_Draw_0>(marker),
              (std::vector<std::string>{"draw_set_alpha(0.825)",
                                        "draw_sprite_ext(0, 0, 128, 100, 1, 1, 0, 16777215, 0.825)",
                                        "draw_set_alpha(1)"}));
    for (int i = 0; i < 3; ++i) Drawn<kzl_Object_ObjAnimatedTrackTarget_Draw_0>(marker);
    EXPECT_NEAR(Get(marker, var::_Alpha), 0.3, 1e-9);
    // Three more draws, as if the alarm had not ended the marker: 0.125, then a value below 0 that
    // is clamped to 0, and 0 again.
    for (int i = 0; i < 3; ++i) Drawn<kzl_Object_ObjAnimatedTrackTarget_Draw_0>(marker);
    EXPECT_EQ(Get(marker, var::_Alpha), 0);
}

// The alpha changes in Draw, after the check of the game's state, so outside the ready state the
// fade and the pulse stand still instead of running on unseen.
TEST_F(TargetMarkers, APausedGameDrawsNeitherMarkerAndLeavesTheirAlphaAlone) {
    CInstance* track = TrackMarker(128, 100, 100, 100);
    kzl_Object_ObjAnimatedTrackTarget_Step_0(track, track);
    CInstance* marker = UnitMarker(300, 300, unit);
    Global(var::GState) = 2;
    EXPECT_TRUE(Drawn<kzl_Object_ObjAnimatedTrackTarget_Draw_0>(track).empty());
    EXPECT_TRUE(Drawn<kzl_Object_ObjAnimatedUnitTarget_Draw_0>(marker).empty());
    EXPECT_EQ(Get(track, var::_Alpha), 1);
    EXPECT_EQ(Get(marker, var::_Alpha), 0.5);
}

// The alarm events are called directly, so this covers what they do and not when they fire.
TEST_F(TargetMarkers, TheMarkersAlarmEndsThem) {
    CInstance* track = TrackMarker(128, 100, 100, 100);
    CInstance* marker = UnitMarker(300, 300, unit);
    kzl_Object_ObjAnimatedTrackTarget_Alarm_0(track, track);
    kzl_Object_ObjAnimatedUnitTarget_Alarm_0(marker, marker);
    EXPECT_EQ(Count(kTrackMarker), 0);
    EXPECT_EQ(Count(kUnitMarker), 0);
}

// The life of 1750 steps is 35 seconds at this room's 50 steps a second. Phase 0 means that the
// marker starts in flight.
TEST_F(TargetMarkers, AUnitMarkerStartsFlyingSlowlyOverEverythingForThirtyFiveSeconds) {
    CInstance* marker = UnitMarker(100, 100, unit);
    const struct {
        var::Slot slot;
        double value;
    } values[] = {
        {var::_Alpha, 0.5}, {var::_AlphaMin, 0.3},    {var::_AlphaMax, 0.7}, {var::_AlphaStep, 0.01},
        {var::_ChaseTimeout, 1750}, {var::_Phase, 0}, {var::_Speed, 2},      {var::_Accel, 1.06},
        {var::_AngleRot, 0}, {var::_RadiusRot, 20.8}, {var::_LayerId, -10000},
    };
    for (const auto& v : values) EXPECT_DOUBLE_EQ(Get(marker, v.slot), v.value) << v.value;
    EXPECT_EQ(Get(marker, builtin_var::alarm, 0), 1750);
    EXPECT_EQ(Get(marker, builtin_var::depth), -10000);
    EXPECT_FLOAT_EQ(Get(marker, builtin_var::image_speed), 0.05);
}

// Bit 0x4 is the flyer bit and state 2 is sleep. In the third case unit and animal share bit 0x10,
// but the animal lacks 0x4, so the marker must still go: sharing some category is not enough.
TEST_F(TargetMarkers, AUnitMarkerGoesWhenItsUnitCannotBeChased) {
    const struct {
        const char* unit;
        double family, category, state, playerCategory;
        bool kept;
    } cases[] = {
        {"a pond", 8, 0, 1, 0, false},
        {"an awake flyer", 1, 0x4, 1, 0, false},
        {"an awake flyer moving", 1, 0x14, 4, 0x10, false},
        {"an asleep flyer", 1, 0x4, 2, 0, true},
        {"an awake flyer chased by a flyer", 1, 0x4, 1, 0x4, true},
        {"a land animal", 1, 0x10, 1, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        Var(unit, var::_Fam) = c.family;
        // Categories are stored as integers because the code under test looks at their single
        // bits.
        Var(unit, var::_Cat) = Value::Int64(static_cast<int64_t>(c.category));
        Var(unit, var::_UState) = c.state;
        Var(player, var::_Cat) = Value::Int64(static_cast<int64_t>(c.playerCategory));
        CInstance* marker = UnitMarker(100, 100, unit);
        kzl_Object_ObjAnimatedUnitTarget_Step_0(marker, marker);
        EXPECT_EQ(Count(kUnitMarker), c.kept ? 1 : 0);
        // A marker that was kept would be counted in the next case, so it is removed here.
        if (c.kept) Destroy(marker);
    }
}

// The unit's existence is tested before its family or state is read, so a unit that is gone ends
// the marker without a lookup on it.
TEST_F(TargetMarkers, AUnitMarkerGoesWithItsUnit) {
    CInstance* marker = UnitMarker(100, 100, unit);
    Destroy(unit);
    kzl_Object_ObjAnimatedUnitTarget_Step_0(marker, marker);
    EXPECT_EQ(Count(kUnitMarker), 0);
}

// The animal may die while the marker circles its unit: the marker goes without asking the animal anything.
TEST_F(TargetMarkers, AUnitMarkerGoesQuietlyWithThePlayersAnimal) {
    CInstance* marker = UnitMarker(400, 100, unit);
    Var(marker, var::_Phase) = 1;
    // One step with the animal alive first, so the marker is really circling when the animal goes.
    kzl_Object_ObjAnimatedUnitTarget_Step_0(marker, marker);
    Destroy(player);
    kzl_Object_ObjAnimatedUnitTarget_Step_0(marker, marker);
    // PlayerInst still holds the id of the dead animal here, so it is the instance_exists check in
    // Destroy that keeps it from writing to it.
    kzl_Object_ObjAnimatedUnitTarget_Destroy_0(marker, marker);
    EXPECT_EQ(Count(kUnitMarker), 0);
    EXPECT_EQ(errors.All(), std::vector<std::string>{});
}

TEST_F(TargetMarkers, TheMarkersDestroyClearsThePlayersTargetWhileThereIsAPlayer) {
    CInstance* marker = UnitMarker(100, 100, unit);
    kzl_Object_ObjAnimatedUnitTarget_Destroy_0(marker, marker);
    EXPECT_EQ(Get(player, var::_TargInst), -4);
    Var(player, var::_TargInst) = unit->id;
    // The animal itself still exists but the global no longer names it, so its target must stay as
    // it was.
    Global(var::PlayerInst) = -4;
    kzl_Object_ObjAnimatedUnitTarget_Destroy_0(marker, marker);
    EXPECT_EQ(Get(player, var::_TargInst), unit->id);
    EXPECT_TRUE(errors.All().empty());
}

// The animal stands 303 px from the unit: half of its whole distance is 151.
TEST_F(TargetMarkers, TheFlightSpeedsUpWhileFartherThanHalfTheAnimalsDistanceThenSlowsUntilNear) {
    // Half of 303 with the fraction dropped is 151, so 152 px away still speeds up and 151 px
    // slows down. The near limit is inclusive too: 9 px away is flight, 8 px sets the speed to 1
    // and starts the circle.
    Set(unit, builtin_var::x, 403);
    const struct {
        double x, speed;
        double newSpeed, phase;
    } cases[] = {
        {100, 2, 2 * 1.06, 0},
        {251, 2, 2 * 1.06, 0},    // 152 away
        {252, 2, 2 / 1.06, 0},    // 151 away
        {394, 5, 5 / 1.06, 0},    // 9 away
        {395, 5, 1, 1},           // 8 away
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        CInstance* marker = UnitMarker(c.x, 100, unit);
        Var(marker, var::_Speed) = c.speed;
        kzl_Object_ObjAnimatedUnitTarget_Step_0(marker, marker);
        EXPECT_DOUBLE_EQ(Get(marker, var::_Speed), c.newSpeed);
        EXPECT_EQ(Get(marker, var::_Phase), c.phase);
        // The built-in speed must match the new _Speed, which shows that the speed is changed
        // before move_towards_point uses it. The unit lies straight to the right, hence direction
        // 0.
        EXPECT_FLOAT_EQ(Get(marker, builtin_var::speed), c.newSpeed);
        EXPECT_EQ(Get(marker, builtin_var::direction), 0);
        EXPECT_EQ(Get(marker, builtin_var::visible), 1);
    }
}

// The angle moves on after the position is set, so the first place is at angle 0, 20.8 px right of
// the centre, or (405.8, 85). After three steps the angle stands at 0.15, ready for a fourth.
TEST_F(TargetMarkers, TheMarkerCirclesAtTwentyPointEightPixelsByFiveHundredthsOfARadianAStep) {
    unit->spriteIndex = kSquareSprite;
    CInstance* marker = UnitMarker(400, 100, unit);
    Var(marker, var::_Phase) = 1;
    std::vector<std::pair<double, double>> places;
    for (int i = 0; i < 3; ++i) {
        kzl_Object_ObjAnimatedUnitTarget_Step_0(marker, marker);
        places.emplace_back(Get(marker, builtin_var::x), Get(marker, builtin_var::y));
    }
    // The circle's centre: the unit's position less its 31-px box, plus 16.
    const double cx = 400 - 31 + 16, cy = 100 - 31 + 16;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(places[static_cast<size_t>(i)].first, cx + 20.8 * std::cos(0.05 * i), 1e-4);
        EXPECT_NEAR(places[static_cast<size_t>(i)].second, cy + 20.8 * std::sin(0.05 * i), 1e-4);
    }
    EXPECT_NEAR(Get(marker, var::_AngleRot), 0.15, 1e-12);
}

// From 0.5 the alpha needs 20 frames of 0.01 to reach 0.7, then 40 down to 0.3 and 40 up again, so
// it turns at frames 20, 60 and 100. A turn is noticed by the sign change of _AlphaStep.
TEST_F(TargetMarkers, TheUnitMarkersAlphaSwingsBetweenThreeAndSevenTenthsInFortyFrames) {
    CInstance* marker = UnitMarker(300, 300, unit);
    std::vector<double> turns;
    double step = 0.01;
    for (int frame = 1; frame <= 100; ++frame) {
        Drawn<kzl_Object_ObjAnimatedUnitTarget_Draw_0>(marker);
        if (Get(marker, var::_AlphaStep) != step) {
            step = Get(marker, var::_AlphaStep);
            turns.push_back(frame);
            EXPECT_NEAR(Get(marker, var::_Alpha), step < 0 ? 0.7 : 0.3, 1e-9) << frame;
        }
    }
    EXPECT_EQ(turns, (std::vector<double>{20, 60, 100}));
}

// Every case has a new marker, so its first Draw raises the alpha from 0.5 to 0.51 and the copy
// gets 0.41. A move of exactly 8 px leaves no copy, nor does a longer one while circling. The copy
// is drawn before the test for the animal close by, which is why the hidden marker at (164, 164)
// still leaves one behind.
TEST_F(TargetMarkers, AFastFlightTrailsADimmerCopyAndTheAnimalCloseByHidesTheMarker) {
    const struct {
        double fromX, fromY, x, y, phase;
        std::vector<std::string> drawn;
    } cases[] = {
        {300, 300, 308, 300, 0, {"draw_sprite_ext(0, 0, 308, 300, 1, 1, 0, 16777215, 0.51)"}},
        {300, 300, 309, 300, 0,
         {"draw_sprite_ext(0, 0, 300, 300, 1, 1, 0, 16777215, 0.41)",
          "draw_sprite_ext(0, 0, 309, 300, 1, 1, 0, 16777215, 0.51)"}},
        {300, 300, 300.4, 290.6, 0,
         {"draw_sprite_ext(0, 0, 300, 300, 1, 1, 0, 16777215, 0.41)",
          "draw_sprite_ext(0, 0, 300, 291, 1, 1, 0, 16777215, 0.51)"}},
        {300, 300, 309, 300, 1, {"draw_sprite_ext(0, 0, 309, 300, 1, 1, 0, 16777215, 0.51)"}},
        // The animal stands on (100, 100): 64 px away on both axes hides the marker, 65 on either shows it.
        {150, 150, 164, 164, 0, {"draw_sprite_ext(0, 0, 150, 150, 1, 1, 0, 16777215, 0.41)"}},
        {165, 100, 165, 100, 1, {"draw_sprite_ext(0, 0, 165, 100, 1, 1, 0, 16777215, 0.51)"}},
        {36, 35, 36, 35, 1, {"draw_sprite_ext(0, 0, 36, 35, 1, 1, 0, 16777215, 0.51)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << " phase " << c.phase);
        CInstance* marker = UnitMarker(c.fromX, c.fromY, unit);
        Var(marker, var::_Phase) = c.phase;
        Move(marker, c.fromX, c.fromY, c.x, c.y);
        EXPECT_EQ(Drawn<kzl_Object_ObjAnimatedUnitTarget_Draw_0>(marker), c.drawn);
    }
}

// Idle play hides the marker, except in the tutorial, where the player counts as playing. The unit
// marker's Draw does not call draw_set_alpha, so one recorded call means one sprite drawn.
TEST_F(TargetMarkers, TheUnitMarkerIsDrawnOnlyWhileThePlayerPlaysAndHasAnAnimal) {
    CInstance* marker = UnitMarker(300, 300, unit);
    const struct {
        const char* when;
        double idlePlay, training, playerInst;
        bool drawn;
    } cases[] = {
        {"played by the player", 0, 0, 1, true},
        {"with idle play on", 1, 0, 1, false},
        {"in the tutorial with idle play on", 1, 1, 1, true},
        {"without the player's animal", 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        Global(var::CfgIdlePlay) = c.idlePlay;
        Global(var::IsGameTrainMode) = c.training;
        // The table's 1 and 0 only say whether there is an animal, and here they become its real
        // id or -4.
        Global(var::PlayerInst) = c.playerInst != 0 ? player->id : -4;
        EXPECT_EQ(Drawn<kzl_Object_ObjAnimatedUnitTarget_Draw_0>(marker).size(), c.drawn ? 1u : 0u);
    }
}

}  // namespace target_markers_test
