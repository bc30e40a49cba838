#include "game/effects/sparkle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "game/effects/testing/effects_world.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/utility/view_geometry.h"
#include "game_asset_indices.h"

namespace sparkle_test {

// The effects' world reaching the sparkle's object.
class Sparkles : public game_testing::EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        while (world.AddObject() < objects::ObjSparkle) {
        }
    }

    // A sparkle made at (x, y) as a token's use makes it, five jumps to come.
    CInstance* Sparkle(double x, double y) {
        Global(var::SparkleCountdown) = 5;
        CInstance* sparkle = world.Create(objects::ObjSparkle, 0, static_cast<float>(x), static_cast<float>(y));
        sparkle->xstart = static_cast<float>(x);
        sparkle->ystart = static_cast<float>(y);
        kzl_Object_ObjSparkle_Create_0(sparkle, sparkle);
        return sparkle;
    }
    static double Alarm(CInstance* sparkle) { return Get(sparkle, builtin_var::alarm, 0); }
    // The left and top edges of view 0, as the game reads them (this world has no view set up).
    double ViewX() {
        kzl::Scope s(Self(), Self(), "test");
        return kzl::CallScript(s, kzl_Script_VX, 0).Real();
    }
    double ViewY() {
        kzl::Scope s(Self(), Self(), "test");
        return kzl::CallScript(s, kzl_Script_VY, 0).Real();
    }
};

TEST_F(Sparkles, ASparkleStartsItsAnimationAndAJumpEveryEighthOfItsRoomsSecond) {
    CInstance* sparkle = Sparkle(300, 200);
    EXPECT_EQ(Get(sparkle, builtin_var::depth), -10032);
    EXPECT_EQ(Get(sparkle, var::_SparkleDuration), 8);
    EXPECT_EQ(Alarm(sparkle), 8);
    EXPECT_NEAR(Get(sparkle, builtin_var::image_speed), 0.4, 1e-6);
    EXPECT_EQ(Get(sparkle, var::_XStart), 300 - ViewX());
    EXPECT_EQ(Get(sparkle, var::_YStart), 200 - ViewY());
    // Below six steps a second the alarm is set to 0, which never fires.
    world.Room().speed = 5;
    CInstance* slow = Sparkle(300, 200);
    EXPECT_EQ(Get(slow, var::_SparkleDuration), 0);
    EXPECT_EQ(Alarm(slow), 0);
}

// Five jumps of 2 or 4 pixels either way on each axis, the alarm set again each time, then the end at the sixth.
TEST_F(Sparkles, ASparkleJumpsFiveTimesAndGoesAtItsSixthAlarm) {
    for (int seed = 0; seed < 5; ++seed) {
        kzl::Scope s(Self(), Self(), "test");
        fn::random_set_seed(s, seed);
        CInstance* sparkle = Sparkle(300, 200);
        for (int jump = 1; jump <= 5; ++jump) {
            const double x = Get(sparkle, var::_XStart), y = Get(sparkle, var::_YStart);
            kzl_Object_ObjSparkle_Alarm_0(sparkle, sparkle);
            ASSERT_TRUE(Instance_IsActive(sparkle)) << jump;
            for (double moved : {Get(sparkle, var::_XStart) - x, Get(sparkle, var::_YStart) - y}) {
                EXPECT_TRUE(moved == -4 || moved == -2 || moved == 2 || moved == 4) << moved;
            }
            EXPECT_EQ(Alarm(sparkle), 8);
            EXPECT_EQ(Global(var::SparkleCountdown), 5 - jump);
        }
        kzl_Object_ObjSparkle_Step_0(sparkle, sparkle);
        EXPECT_LE(std::abs(Get(sparkle, builtin_var::x) - 300), 20);
        EXPECT_LE(std::abs(Get(sparkle, builtin_var::y) - 200), 20);
        EXPECT_EQ(Get(sparkle, builtin_var::x), Get(sparkle, var::_XStart) + ViewX());
        EXPECT_EQ(Get(sparkle, builtin_var::y), Get(sparkle, var::_YStart) + ViewY());
        kzl_Object_ObjSparkle_Alarm_0(sparkle, sparkle);
        EXPECT_FALSE(Instance_IsActive(sparkle));
    }
}

// The count is shared: a second sparkle's use resets it to 5, and each alarm of either takes one jump from it.
TEST_F(Sparkles, SparklesThatLiveTogetherShareTheirJumps) {
    CInstance* first = Sparkle(100, 100);
    kzl_Object_ObjSparkle_Alarm_0(first, first);
    kzl_Object_ObjSparkle_Alarm_0(first, first);
    CInstance* second = Sparkle(200, 100);
    int jumps = 0;
    for (int round = 0; round < 4; ++round) {
        for (CInstance* sparkle : {first, second}) {
            if (!Instance_IsActive(sparkle)) continue;
            kzl_Object_ObjSparkle_Alarm_0(sparkle, sparkle);
            if (Instance_IsActive(sparkle)) ++jumps;
        }
    }
    EXPECT_EQ(jumps, 5);
    EXPECT_FALSE(Instance_IsActive(first));
    EXPECT_FALSE(Instance_IsActive(second));
}

}  // namespace sparkle_test
