/*
 * Checks the two speed built-ins, called by name, and the shared speed record behind them. The
 * record is global, so the fixture puts it back to its defaults before and after each test. No
 * test ticks the clock; where a measured frame is needed, its length is written into the record by
 * hand.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/testing/builtin_calls.h"
#include "core/testing/raised_errors.h"
#include "world/game_speed.h"

namespace game_speed_builtins_test {

using namespace core_testing;

class GameSpeedBuiltins : public ::testing::Test {
protected:
    void SetUp() override { GameSpeed = GameSpeedRecord{}; }
    void TearDown() override { GameSpeed = GameSpeedRecord{}; }
};

TEST_F(GameSpeedBuiltins, SetAndGetInBothUnits) {
    EXPECT_EQ(Real("game_get_speed", {0}), 0.0);  // none set yet
    EXPECT_EQ(Real("game_get_speed", {1}), 0.0);
    Result set = Call("game_set_speed", {30, 0});
    EXPECT_EQ(set.v.kind, VALUE_UNDEFINED);
    EXPECT_EQ(Real("game_get_speed", {0}), 30.0);
    EXPECT_DOUBLE_EQ(Real("game_get_speed", {1}), 1000000.0 / 30.0);

    Call("game_set_speed", {16666, 1});
    EXPECT_DOUBLE_EQ(GameSpeed.fps, 1000000.0 / 16666.0);  // 60.0024 frames per second
    EXPECT_DOUBLE_EQ(Real("game_get_speed", {0}), 60.002400096003843);

    Call("game_set_speed", {30, 5});  // an unknown type changes nothing
    EXPECT_DOUBLE_EQ(GameSpeed.fps, 1000000.0 / 16666.0);
    Call("game_set_speed", {0, 5});   // 0 clears the speed whatever the type
    EXPECT_EQ(GameSpeed.fps, 0.0);
    EXPECT_EQ(Real("game_get_speed", {0}), 0.0);
}

TEST_F(GameSpeedBuiltins, NegativeTimeIsRefused) {
    RaisedErrors errors;
    // A speed other than 0 is set first, so that a refused call can be told from one that cleared
    // the speed.
    Call("game_set_speed", {45, 0});
    Call("game_set_speed", {-1, 0});
    EXPECT_NE(errors.LastReport().find("game_set_speed() - game time can't run backwards"), std::string::npos)
        << errors.LastReport();
    EXPECT_EQ(GameSpeed.fps, 45.0);
}

TEST_F(GameSpeedBuiltins, HolderAnswersTheMeasuredSpeedWhileNoneIsSet) {
    EXPECT_EQ(GameSpeed_GetFPS(), 30.0);
    // With no speed set, 1000000 / 20000 gives 50 in place of the fallback of 30.
    GameSpeed.frameTime = 20000;
    EXPECT_EQ(GameSpeed_GetFPS(), 50.0);
    GameSpeed_SetFPS(60);
    EXPECT_EQ(GameSpeed_GetFPS(), 60.0);
    // Setting a speed resets the counters, so the 20000 written above is gone.
    EXPECT_EQ(GameSpeed.frameTime, 0);
    EXPECT_EQ(GameSpeed.total, 0);
    EXPECT_FALSE(GameSpeed.hold);
    GameSpeed_SetFPS(0);
    EXPECT_EQ(GameSpeed.stamp, 0);
}

}  // namespace game_speed_builtins_test
