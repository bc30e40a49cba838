/*
 * Checks the alarm and clock scripts in two ways. The fixture tests set alarms, the clock or the
 * date by hand and call one script at a time, so each expected number follows from the values just
 * set. The last test instead runs a small headless game, because the spacing of the answers
 * depends on the runner counting the alarm down between Step events. That run reports through two
 * variables of this namespace, which RunTicker resets before each game.
 */
#include "game/utility/time_helpers.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "core/testing/instance_world.h"
#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"
#include "world/object.h"

namespace time_helpers_test {

using game_testing::Text;

class TimeHelpers : public game_testing::GameCodeTest {};

// A new instance has its alarms off, so the first answer is 1 before anything is set.
TEST_F(TimeHelpers, AnAlarmIsExpiredOnlyAtMinusOne) {
    InstanceWorld world(var::kSlotCount);
    CInstance* self = world.Create(world.AddObject());
    EXPECT_EQ(RunAs(self, kzl_Script_AlarmExpired, 3).Real(), 1);
    self->alarms[3] = 10;
    EXPECT_EQ(RunAs(self, kzl_Script_AlarmExpired, 3).Real(), 0);
    self->alarms[3] = 0;  // the step in which its event ran
    // The number 3.9 is truncated to 3, so this reads the same alarm, which holds 0 and is not
    // expired.
    EXPECT_EQ(RunAs(self, kzl_Script_AlarmExpired, 3.9).Real(), 0);
    self->alarms[3] = -1;
    EXPECT_EQ(RunAs(self, kzl_Script_AlarmExpired, 3).Real(), 1);
}

TEST_F(TimeHelpers, AlarmRestartIfExpiredStartsOnlyAnAlarmThatIsOff) {
    InstanceWorld world(var::kSlotCount);
    CInstance* self = world.Create(world.AddObject());
    EXPECT_EQ(RunAs(self, kzl_Script_AlarmRestartIfExpired, 0, 30).Real(), 1);
    EXPECT_EQ(self->alarms[0], 30);
    self->alarms[0] = 12;
    EXPECT_EQ(RunAs(self, kzl_Script_AlarmRestartIfExpired, 0, 30).Real(), 0);
    EXPECT_EQ(self->alarms[0], 12);
    // The alarm keeps whole numbers: 2.7 is stored as 2, and the -0.5 below as -1.
    EXPECT_EQ(RunAs(self, kzl_Script_AlarmRestartIfExpired, 1, 2.7).Real(), 1);
    EXPECT_EQ(self->alarms[1], 2);
    // A negative period leaves the alarm off, so the next call starts it again.
    EXPECT_EQ(RunAs(self, kzl_Script_AlarmRestartIfExpired, 2, -0.5).Real(), 1);
    EXPECT_EQ(self->alarms[2], -1);
    EXPECT_EQ(RunAs(self, kzl_Script_AlarmRestartIfExpired, 2, 5).Real(), 1);
}

TEST_F(TimeHelpers, TimeDelayMsecReadsTheClockUntilTheDelayHasPassed) {
    game_testing::Clock = 100;
    // Each read of the clock moves it on by one. The script waits by reading alone, so with a
    // clock that stood still it would not return.
    game_testing::ClockStep = 1;
    EXPECT_EQ(Run(kzl_Script_TimeDelayMsec, 25).Real(), 0);
    // The last read gave 125 and moved the clock on by one.
    EXPECT_EQ(game_testing::Clock, 126);
    // With no delay or a negative one the end is 100 or 90, and the next read, 101, is already
    // past it.
    for (double delay : {0.0, -10.0}) {
        game_testing::Clock = 100;
        Run(kzl_Script_TimeDelayMsec, delay);
        EXPECT_EQ(game_testing::Clock, 102) << delay;  // the end, and one more read
    }
}

// Minutes come from whole division and seconds from the remainder: 3725 / 60 is 62, with 5 left
// over. A negative duration is below 60 and shows seconds only.
TEST_F(TimeHelpers, TimeToStrWritesMinutesFromOneMinuteOn) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {0, ""},
        {59, "  T[59 sec]"},
        {60, "  T[1 min, 0 sec]"},
        {125.5, "  T[2 min, 5.50 sec]"},
        {-30, "  T[-30 sec]"},
        {3725, "  T[62 min, 5 sec]"},
    };
    for (const auto& c : cases) EXPECT_EQ(Text(Run(kzl_Script_TimeToStr, c.seconds)), c.text) << c.seconds;
}

// In std::tm months count from 0 and years from 1900, so 11 and 125 stand for December 2025.
TEST_F(TimeHelpers, GetTodayStringDoesNotPad) {
    const struct {
        std::tm date;
        const char* text;
    } cases[] = {
        {{59, 59, 23, 31, 11, 125, 0, 0, 0, 0, nullptr}, " Time: 23:59:59 Date: 31/12/2025."},
        {{3, 5, 9, 1, 1, 126, 0, 0, 0, 0, nullptr}, " Time: 9:5:3 Date: 1/2/2026."},
    };
    for (const auto& c : cases) {
        // timegm may adjust the fields of its argument, so it gets a copy and the table stays
        // constant.
        std::tm date = c.date;
        game_testing::Date = timegm(&date);
        EXPECT_EQ(Text(Run(kzl_Script_GetTodayString)), c.text);
    }
}

// A headless run: an instance calls AlarmRestartIfExpired(0, 30) in every Step event and notes the steps at which
// it answers 1. Only an object with an Alarm 0 event takes part in the alarm stage.
std::vector<int> Answers;
// Kept outside the functions because an event function receives only the two instances and has no
// other way to report.
int StepNumber = 0;

// The count goes up before the script is called, so the first Step event is number 1.
void TickerStep(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjTicker_Step_0");
    ++StepNumber;
    if (kzl::CallScript(s, kzl_Script_AlarmRestartIfExpired, 0, 30) == 1) Answers.push_back(StepNumber);
}

void TickerAlarm(CInstance*, CInstance*) {}

constexpr CompiledFunction kTickerFunctions[] = {
    {"kzl_Object_ObjTicker_Step_0", TickerStep, nullptr},
    {"kzl_Object_ObjTicker_Alarm_0", TickerAlarm, nullptr},
};

// Plays one room holding one ticker for the given number of frames. The inner block destroys the
// harness before the answers are returned.
std::vector<int> RunTicker(bool withAlarmEvent, int frames) {
    TestGame game;
    datafile::ObjectDefinition ticker;
    ticker.name = "ObjTicker";
    ticker.events = {datafile::ObjectEvent{EVENT_STEP, 0, 0}};
    if (withAlarmEvent) ticker.events.push_back(datafile::ObjectEvent{EVENT_ALARM, 0, 1});
    game.objects = {ticker};
    game.rooms = {TestRoom("room0", {0}, 100001)};
    game.header.roomOrder = {0};
    Answers.clear();
    StepNumber = 0;
    {
        game_testing::RunFunctions = kTickerFunctions;
        RunnerHarness harness(game.Build(), game_testing::RunLink, {"-headless"});
        // An expectation and not an assertion, since a fatal assertion cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(harness.Started());
        harness.RunFrames(frames);
        harness.End();
    }
    return Answers;
}

// The alarm set to 30 at step 1 reaches 0 at step 31 and is off at step 32, which gives 1, 32 and
// 63; the next answer, 94, lies beyond the 70 frames. Without the Alarm event nothing counts the
// alarm down, so only the first call answers 1.
TEST(AlarmRun, AlarmRestartIfExpiredAnswersEveryPeriodPlusOneSteps) {
    EXPECT_EQ(RunTicker(true, 70), (std::vector<int>{1, 32, 63}));
    EXPECT_EQ(RunTicker(false, 70), (std::vector<int>{1}));
}

}  // namespace time_helpers_test
