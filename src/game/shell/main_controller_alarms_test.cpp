/*
 * Calls each alarm handler directly, with the fixture's instance as both self and other, and
 * checks its one effect: a global's text, the log or a recorded builtin call.
 */
#include "game/shell/main_controller_alarms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_variables.h"
#include "game/testing/builtin_recorder.h"
#include "game/testing/game_code_fixture.h"

namespace main_controller_alarms_test {

using kzl::Value;

class MainAlarms : public game_testing::GameCodeTest {};

TEST_F(MainAlarms, AlarmZeroClearsTheFlashedMessage) {
    // Starts non-empty, so the empty text below must come from the handler.
    Global(var::DebugMsg) = "saved";
    kzl_Object_ObjMain_Alarm_0(Self(), Self());
    EXPECT_EQ(game_testing::Text(Global(var::DebugMsg)), "");
}

// Only the QA run, whose timer arms the alarm, logs the start of its next level.
TEST_F(MainAlarms, AlarmOneLogsTheNextQASessionOnlyInTheQARun) {
    // Zero and a negative timeout both count as off; the log is read after both calls, so a line
    // from either fails.
    for (double timeout : {0.0, -5.0}) {
        Global(var::TestQATimeout) = timeout;
        kzl_Object_ObjMain_Alarm_1(Self(), Self());
    }
    EXPECT_TRUE(Logged().empty());
    Global(var::TestQATimeout) = 500;
    kzl_Object_ObjMain_Alarm_1(Self(), Self());
    EXPECT_EQ(Logged(), std::vector<std::string>{"[Test QA: Starting new session...] \n"});
}

TEST_F(MainAlarms, AlarmTwoCentresTheWindow) {
    // The recorder writes the call down instead of moving a window.
    game_testing::BuiltinRecorder recorder{"window_center"};
    kzl_Object_ObjMain_Alarm_2(Self(), Self());
    EXPECT_EQ(recorder.Take(), std::vector<std::string>{"window_center()"});
}

}  // namespace main_controller_alarms_test
