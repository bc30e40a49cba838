/*
 * Calls the frame script directly on a single unit, without a room loop or drawing. The fixture
 * fills the unit's slots with known ranges; a test changes some of them, passes a frame and a room
 * step through Frame(), and checks both the answer and the slots the script wrote. The script
 * keeps its memory between calls in those slots, namely the last direction, the pose and its
 * count, so a second call continues from the first. Tests that loop over cases therefore set the
 * remembered direction or the state again before each call.
 */
#include "game/units/unit_animation.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/testing/instance_world.h"
#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"
#include "motion/instance_motion.h"
#include "shell/builtins_registration.h"
#include "sprites/testing/written_sprites.h"

namespace unit_animation_test {

using Range = std::pair<double, double>;

// The unit's sheet has 16 frames: rest 0..1, move 2..3, up 4..5, down 6..7, sleep 8..9, attack 10..13.
constexpr Range kRest{0, 1}, kMove{2, 3}, kUp{4, 5}, kDown{6, 7}, kSleep{8, 9}, kAttack{10, 13};
// Stands in _ImageShiftDir while no turning pose runs. It lies far outside the directions 0 to
// 359, so it can't be mistaken for a pose towards 0, which is a real one.
constexpr double kNoPose = 999999999;
// Unit states.
constexpr int kRestState = 1, kSleepState = 2, kMoveState = 4, kInactiveState = 8;

class UnitAnimation : public game_testing::GameCodeTest {
protected:
    void SetUp() override {
        BuiltinVariables_RegisterGroups();
        GameCodeTest::SetUp();
        unit = world.Create(world.AddObject(), 0, 100, 100);
        kzl::Scope s(unit, unit, "test");
        s.SetVar(builtin_var::room_speed, 50);
        // Sprite 0 is the sheet of 16 frames that the ranges above divide up; sprite 1 has only 8,
        // for the tests of the sheet's limit.
        unit->spriteIndex = 0;
        // The unit starts at rest, facing right, with no pose and no partner (-4). A test that
        // sets only a state therefore meets no turn by accident.
        const std::pair<var::Slot, double> defaults[] = {
            {var::_ImageAnimated, 1},   {var::_ImageSpeed, 1},       {var::_ImageRestStart, kRest.first},
            {var::_ImageRestEnd, kRest.second}, {var::_ImageMoveStart, kMove.first}, {var::_ImageMoveEnd, kMove.second},
            {var::_ImageUpStart, kUp.first}, {var::_ImageUpEnd, kUp.second}, {var::_ImageDnStart, kDown.first},
            {var::_ImageDnEnd, kDown.second}, {var::_ImageSleepStart, kSleep.first},
            {var::_ImageSleepEnd, kSleep.second}, {var::_ImageAttackStart, kAttack.first},
            {var::_ImageAttackEnd, kAttack.second}, {var::_ImageIndexStart, 0}, {var::_ImageIndexEnd, 15},
            {var::_ImageXFlip, 1},      {var::_ImageShiftDir, kNoPose}, {var::_ImageShiftCount, 0},
            {var::_Dir, 0},             {var::_UState, kRestState},  {var::_PState, 0},
            {var::_InactiveAnim, 3},    {var::_InactiveCount, 0},    {var::_InactiveCountStart, 0},
            {var::_CollisionInst, -4},  {var::_AggressivePerc, 50},  {var::_Cat, 0},
        };
        for (const auto& [slot, value] : defaults) Var(slot) = value;
    }

    kzl::Slot Var(var::Slot slot) { return kzl::Slot(unit, slot); }
    double Get(var::Slot slot) { return kzl::Value(Var(slot)).Real(); }
    // These two slots are outputs as well as inputs: with _ImageAnimated on, the script overwrites
    // them with the range it chose, so they are read after Frame().
    Range ShownRange() { return {Get(var::_ImageIndexStart), Get(var::_ImageIndexEnd)}; }

    // The frame the script gives for frame f on room step heartBeat.
    double Frame(double f, double heartBeat = 1) {
        // The step decides whether the frame advances, so it is set before the call. The default
        // of 1 advances a moving unit at _ImageSpeed 1 but holds a resting one, whose divisor is
        // 2.
        Global(var::RoomHeartBeat) = heartBeat;
        return RunAs(unit, kzl_Script_GetValidImageIndex, f).Real();
    }
    // Leaves _Dir alone, because the script compares the new direction with the one remembered
    // there. A test must set _Dir itself to get, or to avoid, a reversal.
    void Move(float hspeed, float vspeed) {
        Var(var::_UState) = kMoveState;
        CInstance_SetHspeed(unit, hspeed);
        CInstance_SetVspeed(unit, vspeed);
    }

    WrittenSprites sprites{SpriteStrip{2, 2, std::vector<uint32_t>(16, 0xFFFFFFFFu)},
                           {WrittenSprites::Sheet("spr_unit", 16), WrittenSprites::Sheet("spr_small", 8)}};
    InstanceWorld world{var::kSlotCount};
    CInstance* unit = nullptr;
};

TEST_F(UnitAnimation, WithoutStateAnimationTheFrameOnlyAdvancesAndWrapsToTheRangeStart) {
    unit->spriteIndex = 1;
    Var(var::_ImageAnimated) = 0;
    Var(var::_ImageSpeed) = 3;
    Var(var::_ImageIndexStart) = 4;
    Var(var::_ImageIndexEnd) = 6;
    // 77 is no direction that the speed (2, 0) could give, so finding it unchanged shows that
    // neither state nor travel was looked at.
    Var(var::_Dir) = 77;
    Move(2, 0);
    EXPECT_EQ(Frame(6, 30), 4);  // advanced to 7, past the range end
    EXPECT_EQ(Frame(6, 31), 6);
    EXPECT_EQ(Get(var::_Dir), 77);
    EXPECT_EQ(Frame(2, 31), 4) << "below the range: its start";
}

TEST_F(UnitAnimation, TheFrameStaysInsideTheSheet) {
    unit->spriteIndex = 1;
    Var(var::_ImageAnimated) = 0;
    Var(var::_ImageIndexStart) = 6;
    Var(var::_ImageIndexEnd) = 9;
    std::vector<double> shown;
    double f = 5;
    for (int call = 0; call < 4; ++call) shown.push_back(f = Frame(f));
    // The range would allow 9, but the sheet ends at 7. Frame 5 advances to 6 and then 7; after
    // that 7 advances to 8 and is held back to 7, rather than wrapping to the range start.
    EXPECT_EQ(shown, (std::vector<double>{6, 7, 7, 7}));
    unit->spriteIndex = -1;
    EXPECT_EQ(Frame(6), -1) << "no frames";
}

TEST_F(UnitAnimation, TravelChoosesTheRangeAndFacingOfItsDirection) {
    const struct {
        float hspeed, vspeed;
        double flipBefore;
        Range range;
        double flip, dir;
    } cases[] = {
        {2, -2, -1, kMove, 1, 45},   // up and right on screen
        {0, 3, -1, kDown, -1, 270},  // straight down keeps the facing
        {0, -3, -1, kUp, -1, 90},
        {-2, 0, 1, kMove, -1, 180},
        {-2, 2, 1, kMove, -1, 225},  // the down sector ends at 314, so 315 is move as well
        {2, 2, -1, kMove, 1, 315},
        {0, 0, -1, kMove, 1, 0},     // standing still counts as right
    };
    for (const auto& c : cases) {
        Move(c.hspeed, c.vspeed);
        // Where the direction has a left or right part, the flip starts with the opposite sign, so
        // a script that left it alone would fail. In the straight up and down cases it must
        // survive.
        Var(var::_ImageXFlip) = c.flipBefore;
        Var(var::_Dir) = c.dir;  // already facing that way: no pose
        Frame(0);
        EXPECT_EQ(ShownRange(), c.range) << c.hspeed << ", " << c.vspeed;
        EXPECT_EQ(Get(var::_ImageXFlip), c.flip) << c.hspeed << ", " << c.vspeed;
        EXPECT_EQ(Get(var::_Dir), c.dir) << c.hspeed << ", " << c.vspeed;
        EXPECT_EQ(Get(var::_ImageShiftDir), kNoPose);
    }
    Var(var::_ImageXFlip) = -2.5;
    Move(0.1f, 0);
    Frame(0);
    EXPECT_EQ(Get(var::_ImageXFlip), 2.5) << "only the sign changes";
}

TEST_F(UnitAnimation, AHorizontalReversalShowsTheUpRangeFacingTheOldWayForElevenCalls) {
    Move(2, 0);
    Var(var::_Dir) = 180;
    Var(var::_ImageXFlip) = -1;
    // This first call both detects the reversal and already shows the pose. The count of 11
    // includes it, so ten more calls follow in the loop and the twelfth returns to travel.
    Frame(0);
    EXPECT_EQ(Get(var::_ImageShiftDir), 90);
    EXPECT_EQ(Get(var::_ImageShiftCount), 11);
    EXPECT_EQ(ShownRange(), kUp);
    EXPECT_LT(Get(var::_ImageXFlip), 0);
    // The remembered direction becomes that of the pose. When the pose ends, the turn is from 90
    // to 0, a quarter turn, so it doesn't start another pose.
    EXPECT_EQ(Get(var::_Dir), 90);
    for (int call = 2; call <= 11; ++call) {
        Frame(0);
        EXPECT_EQ(ShownRange(), kUp) << call;
        EXPECT_EQ(Get(var::_Dir), 90) << call;
    }
    Frame(0);
    EXPECT_EQ(ShownRange(), kMove);
    EXPECT_GT(Get(var::_ImageXFlip), 0);
    EXPECT_EQ(Get(var::_Dir), 0);
    EXPECT_EQ(Get(var::_ImageShiftDir), kNoPose);

    // Turning left from the up-right diagonal is a reversal too, facing right during the pose.
    Move(-2, 0);
    Var(var::_Dir) = 45;
    // The flip deliberately disagrees with the old direction 45. The pose must derive its facing
    // from _Dir, not keep whatever flip it finds.
    Var(var::_ImageXFlip) = -1;
    Frame(0);
    EXPECT_EQ(Get(var::_ImageShiftDir), 90);
    EXPECT_GT(Get(var::_ImageXFlip), 0);
}

TEST_F(UnitAnimation, AVerticalReversalShowsTheMoveRangeFacingRight) {
    Move(0, -2);  // up, after travelling down
    Var(var::_Dir) = 270;
    Var(var::_ImageXFlip) = -1;
    Frame(0);
    EXPECT_EQ(Get(var::_ImageShiftDir), 0);
    EXPECT_EQ(ShownRange(), kMove);
    EXPECT_GT(Get(var::_ImageXFlip), 0);
    EXPECT_EQ(Get(var::_Dir), 0);
}

TEST_F(UnitAnimation, TurnsThatAreNoReversalStartNoPose) {
    const struct {
        float hspeed, vspeed;
        // Both turns measure 90 degrees, the second across zero: from 45 to 315. Neither is wide
        // enough for a pose, and a leftover count of 5 is cleared as well.
        double before;
    } cases[] = {{2, 0, 90}, {2, 2, 45}};
    for (const auto& c : cases) {
        Move(c.hspeed, c.vspeed);
        Var(var::_Dir) = c.before;
        Var(var::_ImageShiftCount) = 5;
        Frame(0);
        EXPECT_EQ(Get(var::_ImageShiftDir), kNoPose) << c.before;
        EXPECT_EQ(Get(var::_ImageShiftCount), 0) << c.before;
        EXPECT_EQ(ShownRange(), kMove) << c.before;
    }
}

TEST_F(UnitAnimation, SleepAndRestAdvanceAtMultiplesOfTheirDivisors) {
    // At speed 2 the steps pin down the divisors. Sleep advances at 8 but not at 4, so it uses 4 x
    // 2 = 8; rest advances at 4 but not at 6, so it uses 2 x 2 = 4. States 0 and 32 show the rest
    // range too.
    Var(var::_ImageSpeed) = 2;
    const struct {
        int state;
        Range range;
        double heartBeat, frame;
    } cases[] = {
        {kSleepState, kSleep, 8, 9}, {kSleepState, kSleep, 4, 8}, {kRestState, kRest, 4, 1},
        {kRestState, kRest, 6, 0},   {0, kRest, 4, 1},            {32, kRest, 2, 0},
    };
    for (const auto& c : cases) {
        Var(var::_UState) = c.state;
        EXPECT_EQ(Frame(c.range.first, c.heartBeat), c.frame) << c.state << " at " << c.heartBeat;
        EXPECT_EQ(ShownRange(), c.range) << c.state;
    }
}

TEST_F(UnitAnimation, AUnitThatLeftMoveKeepsItsRangeAndTheMoveDivisor) {
    Move(-2, 0);
    Var(var::_Dir) = 180;
    Frame(2);
    Var(var::_UState) = kRestState;
    // The previous state is what keeps the move range. Step 3 tells the divisors apart: it is a
    // multiple of 1, but rest would use 2 and hold the frame.
    Var(var::_PState) = kMoveState;
    CInstance_SetHspeed(unit, 0);
    EXPECT_EQ(Frame(2, 3), 3) << "advanced at _ImageSpeed 1, not held at 2 x";
    EXPECT_EQ(ShownRange(), kMove);
    EXPECT_LT(Get(var::_ImageXFlip), 0);
    EXPECT_EQ(Get(var::_Dir), 180);
}

TEST_F(UnitAnimation, InactiveUnitsAttackRestOrSleepByTheirCount) {
    Var(var::_UState) = kInactiveState;
    Var(var::_InactiveCountStart) = 50;
    const struct {
        double anim, cat, count;
        Range range;
        double divisor;  // 0: frozen
    } cases[] = {
        {1, 0, 45, kAttack, 8},  // 50 div max(2 x 3, 1)
        {1, 0, 10, kRest, 0},
        {1, 4, 10, kSleep, 2},   // below 50 - 33
        {1, 4, 45, kAttack, 8},
        {2, 12, 45, kSleep, 2},
        {2, 0, 45, kAttack, 8},
        {3, 4, 45, kRest, 0},
    };
    for (const auto& c : cases) {
        Var(var::_InactiveAnim) = c.anim;
        Var(var::_Cat) = c.cat;
        Var(var::_InactiveCount) = c.count;
        const double first = c.range.first;
        if (c.divisor == 0) {
            // Step 0 is a multiple of every divisor, so a frame that holds even there is truly
            // frozen and not merely slow.
            for (double heartBeat : {0, 1, 8}) EXPECT_EQ(Frame(first, heartBeat), first) << c.anim << "/" << c.count;
        } else {
            // One step advances and the next doesn't: 8 and 9 for an attack, 2 and 3 for sleep.
            EXPECT_EQ(Frame(first, c.divisor), first + 1) << c.anim << "/" << c.cat << "/" << c.count;
            EXPECT_EQ(Frame(first, c.divisor + 1), first) << c.anim << "/" << c.cat << "/" << c.count;
        }
        EXPECT_EQ(ShownRange(), c.range) << c.anim << "/" << c.cat << "/" << c.count;
    }
}

TEST_F(UnitAnimation, AnInactiveUnitFacesItsPartner) {
    Var(var::_UState) = kInactiveState;
    Var(var::_InactiveAnim) = 1;
    CInstance* partner = world.Create(0, 0, 150, 0);
    Var(var::_CollisionInst) = partner->id;
    const struct {
        float partnerX;
        // The unit stands at x 100. A partner at 150 turns it right and one at 50 left, at once
        // and without a pose even from 180 to 0; one in the same column leaves flip and direction
        // as they were.
        double flipBefore, dirBefore, flip, dir;
    } cases[] = {{150, -1, 180, 1, 0}, {50, 1, 0, -1, 180}, {100, -1, 90, -1, 90}};
    for (const auto& c : cases) {
        partner->x = c.partnerX;
        Var(var::_ImageXFlip) = c.flipBefore;
        Var(var::_Dir) = c.dirBefore;
        Frame(0);
        EXPECT_EQ(Get(var::_ImageXFlip), c.flip) << c.partnerX;
        EXPECT_EQ(Get(var::_Dir), c.dir) << c.partnerX;
    }
    // Without a partner, or with a timid unit on the 300 steps of 1000 that it looks away, nothing turns.
    Var(var::_ImageXFlip) = -1;
    Var(var::_Dir) = 180;
    partner->x = 150;
    Var(var::_CollisionInst) = -4;
    Frame(0);
    EXPECT_EQ(Get(var::_ImageXFlip), -1);
    Var(var::_CollisionInst) = partner->id;
    Var(var::_InactiveAnim) = 2;
    Var(var::_AggressivePerc) = 20;
    // HeartBeat, not the RoomHeartBeat that Frame() sets, times the looking away: 1700 mod 1000 =
    // 700 is its first step, and 699 is still a step on which the unit turns.
    Global(var::HeartBeat) = 1700;
    Frame(0);
    EXPECT_EQ(Get(var::_ImageXFlip), -1);
    EXPECT_EQ(Get(var::_Dir), 180);
    Global(var::HeartBeat) = 1699;
    Frame(0);
    EXPECT_EQ(Get(var::_ImageXFlip), 1);
}

}  // namespace unit_animation_test
