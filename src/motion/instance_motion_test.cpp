// Instance motion: the two coupled velocity forms, friction and gravity, and following a path with its end actions.
#include "motion/instance_motion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "core/instance.h"
#include "motion/path.h"
#include "motion/path_table.h"

namespace instance_motion_test {

// The path table is global, so it is emptied before and after each test. Otherwise a path left by
// one test would shift the indexes that the next one gets, and EndActions relies on its path
// having index 0.
class InstanceMotion : public testing::Test {
protected:
    void SetUp() override { Path_FreeAll(); }
    void TearDown() override { Path_FreeAll(); }

    // A path of the points, open and straight.
    static int32_t AddPath(std::vector<PathPoint> points) {
        // The table owns the path. Callers keep only the index, which is what CInstance_StartPath
        // takes.
        const int32_t index = Path_Add();
        CPath* path = Path_Get(index);
        // Left open, so that two points 100 pixels apart make a path of length 100 with no leg
        // back to the first point. The fractions expected below rest on that length.
        path->SetClosed(false);
        for (const PathPoint& p : points) path->AddPoint(p.x, p.y, p.speed);
        return index;
    }

    CInstance instance{0.0f, 0.0f, 1, -1, false};
};

// The wrap is fmod, so -90 stays -90 and does not become 270, while 450 becomes 90. With y growing
// downwards, -90 points down the screen, hence a vspeed of +3.
TEST_F(InstanceMotion, DirectionKeepsItsSignAndWrapsAt360) {
    CInstance_SetSpeed(&instance, 3);
    CInstance_SetDirection(&instance, -90);
    EXPECT_EQ(instance.direction, -90.0f);
    EXPECT_EQ(instance.hspeed, 0.0f);
    EXPECT_EQ(instance.vspeed, 3.0f);
    CInstance_SetDirection(&instance, 450);
    EXPECT_EQ(instance.direction, 90.0f);
}

// The cosine of 90 degrees in radians is not exactly 0, so the exact comparisons hold only because
// hspeed and vspeed are snapped. A direction of 53.1301 is further than 0.0001 from a whole number
// and stays as it is.
TEST_F(InstanceMotion, SpeedsAreSnappedToWholeNumbers) {
    CInstance_SetDirection(&instance, 90);
    CInstance_SetSpeed(&instance, 5);
    EXPECT_EQ(instance.hspeed, 0.0f);
    EXPECT_EQ(instance.vspeed, -5.0f);

    CInstance_SetHspeed(&instance, 3);
    CInstance_SetVspeed(&instance, -4);
    EXPECT_EQ(instance.speed, 5.0f);
    EXPECT_NEAR(instance.direction, 53.1301, 1e-4);

    // Clearing hspeed first leaves (0, -4), which is direction 90. Clearing vspeed then gives
    // direction 0, so an instance brought to rest this way does not remember its last heading.
    CInstance_SetHspeed(&instance, 0);
    CInstance_SetVspeed(&instance, 0);
    EXPECT_EQ(instance.direction, 0.0f);
    EXPECT_EQ(instance.speed, 0.0f);
}

// Friction of 2 is larger than the speed of 1 in either direction. Plain subtraction would give -1
// from 1 and turn the motion round, so the result has to stop at 0.
TEST_F(InstanceMotion, FrictionStopsWithoutTurningRound) {
    for (float start : {1.0f, -1.0f}) {
        SCOPED_TRACE(start);
        CInstance_SetSpeed(&instance, start);
        instance.friction = 2;
        CInstance_ApplyFrictionGravity(&instance);
        EXPECT_EQ(instance.speed, 0.0f);
    }
    CInstance_SetSpeed(&instance, 5);
    instance.friction = -1;  // negative friction speeds a mover up
    CInstance_ApplyFrictionGravity(&instance);
    EXPECT_EQ(instance.speed, 6.0f);
    CInstance_SetSpeed(&instance, 0);
    CInstance_ApplyFrictionGravity(&instance);
    EXPECT_EQ(instance.speed, 0.0f);  // and never starts a resting one
}

// Gravity of 1 in the instance's initial gravity direction pulls down. The sum in hspeed keeps the
// tiny remainder of the cosine of 270 degrees, while direction and speed, derived from it
// afterwards, are snapped to exactly 270 and 1.
TEST_F(InstanceMotion, GravityAddsWithoutSnapping) {
    instance.gravity = 1;
    CInstance_ApplyFrictionGravity(&instance);
    EXPECT_EQ(instance.vspeed, 1.0f);
    EXPECT_EQ(instance.direction, 270.0f);
    EXPECT_EQ(instance.speed, 1.0f);
    EXPECT_NE(instance.hspeed, 0.0f);
    EXPECT_LT(std::fabs(instance.hspeed), 1e-7f);
}

TEST_F(InstanceMotion, AddMotionAddsAVector) {
    CInstance_SetHspeed(&instance, 2);
    CInstance_AddMotion(&instance, 0, 3);
    EXPECT_EQ(instance.hspeed, 5.0f);
    EXPECT_EQ(instance.speed, 5.0f);
}

// A negative speed starts at position 1, so the absolute start puts the instance on the last
// point, x 110, while the origin stays at the first point, x 10. The relative start leaves the
// instance at 50 and moves the origin there instead.
TEST_F(InstanceMotion, PathStartPlacesTheInstance) {
    const int32_t path = AddPath({{10, 20, 100}, {110, 20, 100}});
    CInstance_StartPath(&instance, path, -4, 1, 0, false, PATH_END_STOP);
    EXPECT_EQ(instance.pathState->pathPosition, 1.0f);
    EXPECT_EQ(instance.x, 110.0f);
    EXPECT_EQ(instance.pathState->pathOriginX, 10.0f);

    CInstance other{50, 60, 2, -1, false};
    CInstance_StartPath(&other, path, 4, 1, 0, true, PATH_END_STOP);
    EXPECT_EQ(other.x, 50.0f);
    EXPECT_EQ(other.pathState->pathOriginX, 50.0f);

    // A negative scale ends following, yet the scale is stored all the same: pathIndex is -1 and
    // pathScale reads -2.
    CInstance_StartPath(&other, path, 4, -2, 0, true, PATH_END_STOP);
    EXPECT_EQ(other.pathState->pathIndex, -1);
    EXPECT_EQ(other.pathState->pathScale, -2.0f);
    CInstance_StartPath(&other, 99, 4, 1, 0, true, PATH_END_STOP);
    EXPECT_EQ(other.pathState->pathIndex, -1);
}

// One step of 10 pixels on a path of length 100 advances the position by 10 / 100 = 0.1. The
// instance is placed directly, so its speeds must end at 0, or ordinary motion would move it a
// second time.
TEST_F(InstanceMotion, PathStepMovesAlongAndLeavesNoSpeed) {
    const int32_t path = AddPath({{0, 0, 100}, {0, 100, 100}});
    CInstance_StartPath(&instance, path, 10, 1, 0, true, PATH_END_STOP);
    EXPECT_FALSE(CInstance_AdvancePath(&instance));
    EXPECT_EQ(instance.y, 10.0f);
    EXPECT_EQ(instance.speed, 0.0f);
    EXPECT_EQ(instance.hspeed, 0.0f);
    EXPECT_EQ(instance.vspeed, 0.0f);
    EXPECT_EQ(instance.direction, 270.0f);  // down the path
    EXPECT_EQ(instance.pathState->pathPosition, 0.1f);
}

// path_position and path_positionprevious stay in 0..1: one that is not a number is the start, and the next step
// goes on from there.
TEST_F(InstanceMotion, APathPositionThatIsNotANumberIsTheStart) {
    const int32_t path = AddPath({{0, 0, 100}, {0, 100, 100}});
    CInstance_StartPath(&instance, path, 10, 1, 0, true, PATH_END_STOP);
    // Set to 0.5 first, so that the 0 seen afterwards can only come from the value that is not a
    // number. Such a value compares false with both bounds, so an ordinary clamp could let it
    // through.
    CInstance_SetPathPosition(&instance, 0.5f);
    CInstance_SetPathPosition(&instance, std::nanf(""));
    CInstance_SetPathPositionPrevious(&instance, std::nanf(""));
    EXPECT_EQ(instance.pathState->pathPosition, 0.0f);
    EXPECT_EQ(instance.pathState->pathPositionPrevious, 0.0f);
    EXPECT_FALSE(CInstance_AdvancePath(&instance));
    EXPECT_EQ(instance.pathState->pathPosition, 0.1f);
    EXPECT_EQ(std::make_pair(instance.x, instance.y), std::make_pair(0.0f, 10.0f));
}

// Each case takes one step that passes an end and checks what the end action leaves behind.
// Restart and continue both go back to position 0, but continue also moves the origin to the end,
// so y is 100 and not 0. Reverse keeps the position at the end it reached and flips the sign of
// the path speed.
TEST_F(InstanceMotion, EndActions) {
    struct Case {
        const char* what;
        int32_t endAction;
        float speed;
        float position;  // before the step that reaches the end
        int32_t pathIndexAfter;
        float positionAfter, pathSpeedAfter, yAfter;
    };
    // One step of 5 pixels along a 100 pixel path from 0.98 passes the end (1.03, clamped to 1).
    const Case cases[] = {
        {"stop", PATH_END_STOP, 5, 0.98f, -1, 1, 5, 100},
        {"restart at exactly 0", PATH_END_RESTART, 5, 0.98f, 0, 0, 5, 0},
        {"continue shifts the origin", PATH_END_CONTINUE, 5, 0.98f, 0, 0, 5, 100},
        {"reverse keeps 1 and runs back", PATH_END_REVERSE, 5, 0.98f, 0, 1, -5, 100},
        {"reverse at the start", PATH_END_REVERSE, -5, 0.02f, 0, 0, 5, 0},
        {"unknown action stops at 1", 7, 5, 0.98f, -1, 1, 5, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for every case, so that the new path gets index 0 again, which is what
        // pathIndexAfter expects while following goes on.
        Path_FreeAll();
        const int32_t path = AddPath({{0, 0, 100}, {0, 100, 100}});
        CInstance follower{0, 0, 3, -1, false};
        CInstance_StartPath(&follower, path, c.speed, 1, 0, true, c.endAction);
        // Must come after CInstance_StartPath, which sets the position itself: to 1 for the case
        // with speed -5, where 0.02 is wanted.
        CInstance_SetPathPosition(&follower, c.position);
        EXPECT_TRUE(CInstance_AdvancePath(&follower));
        const InstancePathState& s = *follower.pathState;
        EXPECT_EQ(s.pathIndex, c.pathIndexAfter);
        EXPECT_EQ(s.pathPosition, c.positionAfter);
        EXPECT_EQ(s.pathSpeed, c.pathSpeedAfter);
        EXPECT_EQ(follower.y, c.yAfter);
    }
}

// The first step ends at position 0 with the origin at 100. The second goes 5 pixels on from
// there, to 100 + 5 = 105, so the path repeats without a jump back.
TEST_F(InstanceMotion, ContinueCarriesOnFromTheEnd) {
    const int32_t path = AddPath({{0, 0, 100}, {0, 100, 100}});
    CInstance_StartPath(&instance, path, 5, 1, 0, true, PATH_END_CONTINUE);
    CInstance_SetPathPosition(&instance, 0.98f);
    CInstance_AdvancePath(&instance);
    EXPECT_EQ(instance.pathState->pathOriginY, 100.0f);
    CInstance_AdvancePath(&instance);
    EXPECT_EQ(instance.y, 105.0f);
}

// Unlike a negative scale, 0 does not end following: pathIndex stays. A step in the path's own
// length is pixels divided by scale, which has no answer for 0, so the position stays at 0 and no
// end is reached.
TEST_F(InstanceMotion, ScaleZeroDoesNotMoveAlongThePath) {
    const int32_t path = AddPath({{0, 0, 100}, {0, 100, 100}});
    CInstance_StartPath(&instance, path, 5, 0, 0, true, PATH_END_STOP);
    for (int step = 0; step < 3; ++step) EXPECT_FALSE(CInstance_AdvancePath(&instance));
    EXPECT_EQ(instance.pathState->pathPosition, 0.0f);
    EXPECT_EQ(instance.pathState->pathIndex, path);
    EXPECT_EQ(instance.y, 0.0f);
}

// The position advances by 10 / 2 / 100 = 0.05, and the 5 pixels of path are drawn twice as long,
// giving 10 on screen. x is compared with a tolerance because the rotation leaves a small
// remainder.
TEST_F(InstanceMotion, OrientationAndScaleTurnThePath) {
    const int32_t path = AddPath({{0, 0, 100}, {100, 0, 100}});
    CInstance_StartPath(&instance, path, 10, 2, 90, true, PATH_END_STOP);
    CInstance_AdvancePath(&instance);  // 10 pixels of the scaled path are 5 of the path's own
    EXPECT_EQ(instance.pathState->pathPosition, 0.05f);
    EXPECT_NEAR(instance.x, 0.0f, 1e-5);
    EXPECT_EQ(instance.y, -10.0f);  // 90 degrees counter-clockwise on screen is up
}

}  // namespace instance_motion_test
