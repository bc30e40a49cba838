/*
 * Drives the begin step of one unit by calling its script directly and compares the unit's slots
 * before and after. The fixture sets up a quiet unit in which no count runs and nothing is due, so
 * a test switches on just the part it studies. Step() runs an ordinary step and Second() one on
 * which the once-a-second work is due too. The cases lean on the script's order: a done game
 * returns first, then come waiting and the signals, then the return for held states, then the
 * counts, and last the vitals, power-ups and poison.
 */
#include "game/units/unit_begin_step.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/instance.h"
#include "core/testing/instance_world.h"
#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"
#include "game/units/unit_processes.h"
#include "shell/builtins_registration.h"
#include "world/instance_builtins.h"

namespace unit_begin_step_test {

using game_testing::Array;
using game_testing::Numbers;
using kzl::Value;

// The script tests the held states with the mask 2 | 4 = 6. Pause (2) and not ready (6) meet it
// and ready (1) doesn't; done (4) would meet it too, but has returned before the mask is tried.
constexpr int kReady = 1, kPause = 2, kDone = 4, kNotReady = 6;

// A resting unit on the grid at (64, 96) with every vital at 50, gaining 2 health and losing 4 food and 8 water a
// second, no count running, not waiting to come back, without a nest; the game ready at step 1000, outside the
// once-a-second step, in dry weather. No runtime error may be raised.
class UnitBeginStep : public game_testing::GameCodeTest {
protected:
    void SetUp() override {
        BuiltinVariables_RegisterGroups();
        GameCodeTest::SetUp();
        const int32_t object = world.AddObject();
        unit = world.Create(object, 0, 64, 96);
        nest = world.Create(object, 0, 320, 320);
        // The nest stands at (320, 320) but started at (128, 96). The signal compares the unit
        // with the start position, so the two are kept apart to show which one counts.
        nest->xstart = 128;
        nest->ystart = 96;
        // The power-up slot holds a plain 0 instead of an array. That works because unit type 16
        // isn't the player's, so the power-up code doesn't read it; a test that makes the unit a
        // player has to store an array first.
        const std::pair<var::Slot, double> values[] = {
            {var::_UnitType, 16},           {var::_VitalHealth, 50},         {var::_VitalFood, 50},
            {var::_VitalHydration, 50},     {var::_VitalRateHealthGain, 2},  {var::_VitalRateFoodLoss, 4},
            {var::_VitalRateHydrationLoss, 8}, {var::_TimeToResurrection, 0}, {var::_SignalSnapped, 0},
            {var::_NestObjectType, -4},     {var::_NestInst, -4},            {var::_SignalNPCAtNest, 0},
            {var::_BhvCountMax, 0},         {var::_BhvCount, 0},             {var::_InactiveCount, 0},
            {var::_InactiveType, 0},        {var::_NPCThreatCountDown, 0},   {var::_SignalThreatRecently, 0},
            {var::_NPCChaseCountDown, 0},   {var::_SignalChaseRecently, 0},  {var::_OscillationCountdown, 0},
            {var::_SignalMotionSlowDown, 0}, {var::_Poisoned, 0},            {var::_PlayerPowerupCountArr, 0},
        };
        for (const auto& [slot, value] : values) Var(slot) = value;
        Global(var::GState) = kReady;
        Global(var::HeartBeat) = 1000;
        Global(var::OneSecondTask2) = 0;
        Global(var::IsWetWeather) = 0;
    }
    void TearDown() override {
        // A script can raise a runtime error and still leave the expected values, so each
        // collected error fails the test. They are read before the base class tears down.
        for (const std::string& error : errors.All()) ADD_FAILURE() << error;
        GameCodeTest::TearDown();
    }

    kzl::Slot Var(var::Slot slot) { return kzl::Slot(unit, slot); }
    double Get(var::Slot slot) { return Value(Var(slot)).Real(); }
    std::vector<double> Get(std::initializer_list<var::Slot> slots) {
        std::vector<double> values;
        for (var::Slot slot : slots) values.push_back(Get(slot));
        return values;
    }
    // Speed is a built-in variable, not a slot of the unit, so it is reached through a scope
    // instead of Var().
    double Speed() { return kzl::Scope(unit, unit, "test").Var(builtin_var::speed).Real(); }
    void SetSpeed(double speed) { kzl::Scope(unit, unit, "test").SetVar(builtin_var::speed, speed); }
    double Step() { return RunAs(unit, kzl_Script_UnitBeginStep).Real(); }
    // Raises the flag for a single step and lowers it again, so that later calls of Step() stay
    // outside the once-a-second work.
    void Second() {
        Global(var::OneSecondTask2) = 1;
        Step();
        Global(var::OneSecondTask2) = 0;
    }
    bool Deactivated() const { return (unit->flags & INSTANCE_DEACTIVATED) != 0; }

    InstanceWorld world{var::kSlotCount};
    CInstance* unit = nullptr;
    CInstance* nest = nullptr;
};

// The five counts a begin step may run down, in the order of Counts().
constexpr var::Slot kCounts[] = {var::_BhvCount, var::_InactiveCount, var::_NPCThreatCountDown,
                                 var::_NPCChaseCountDown, var::_OscillationCountdown};

TEST_F(UnitBeginStep, TheCountsRunOnlyWhileTheGameIsReadyAndDoneOnlyStopsTheUnit) {
    const struct {
        int state;
        double count;   // each count after one step from 5
        double snapped;  // the snapped signal after the step
        double speed;
    } cases[] = {
        {kReady, 4, 1, 3}, {kPause, 5, 1, 3}, {kNotReady, 5, 1, 3}, {kDone, 5, 0, 0},
    };
    for (const auto& c : cases) {
        Global(var::GState) = c.state;
        Global(var::OneSecondTask2) = 1;
        Var(var::_BhvCountMax) = 10;
        for (var::Slot count : kCounts) Var(count) = 5;
        // Cleared for each case, since an earlier one leaves it at 1. Only then does the 0 after a
        // done step prove that the script returned before refreshing it.
        Var(var::_SignalSnapped) = 0;
        Var(var::_InactiveType) = 3;
        // A moving unit heals at the single rate, which gives 50 + 2 = 52 in the ready case; at
        // speed 0 it would be 54. The done case sets the speed to 0, so it has to be renewed.
        SetSpeed(3);
        EXPECT_EQ(Step(), 0);
        for (var::Slot count : kCounts) EXPECT_EQ(Get(count), c.count) << c.state << " slot " << count;
        EXPECT_EQ(Get(var::_SignalSnapped), c.snapped) << c.state;
        EXPECT_EQ(Speed(), c.speed) << c.state;
        // The once-a-second part runs with the counts only.
        EXPECT_EQ(Get(var::_VitalHealth), c.state == kReady ? 52 : 50) << c.state;
        Var(var::_VitalHealth) = 50;
        EXPECT_EQ(Get(var::_InactiveType), 3) << c.state;
    }
}

TEST_F(UnitBeginStep, TheBehaviourCountRunsOnlyWithAProgrammeAndNoCountGoesBelowZero) {
    Var(var::_BhvCount) = 5;
    Step();
    // Without a maximum the behaviour count stands still even though it is positive.
    EXPECT_EQ(Get(var::_BhvCount), 5);
    Var(var::_BhvCountMax) = 10;
    for (var::Slot count : kCounts) Var(count) = 1;
    // The first step takes each count from 1 to 0. The second finds 0, which isn't positive, and
    // must leave it there.
    Step();
    Step();
    for (var::Slot count : kCounts) EXPECT_EQ(Get(count), 0) << count;
    for (var::Slot count : kCounts) Var(count) = -3;
    Step();
    for (var::Slot count : kCounts) EXPECT_EQ(Get(count), -3) << count;
}

TEST_F(UnitBeginStep, TheInactivityEndsExactlyWhenItsCountRunsOut) {
    const struct {
        double count, type;  // before the step
        double countAfter, typeAfter;
    } cases[] = {
        {2, 3, 1, 3}, {1, 3, 0, 0}, {0, 3, 0, 3}, {0.5, 3, -0.5, 3}, {1.000001, 3, 0.000001, 0},
    };
    for (const auto& c : cases) {
        Var(var::_InactiveCount) = c.count;
        Var(var::_InactiveType) = c.type;
        Step();
        EXPECT_NEAR(Get(var::_InactiveCount), c.countAfter, 1e-9) << c.count;
        EXPECT_EQ(Get(var::_InactiveType), c.typeAfter) << c.count;
    }
}

// A threat of 4 x 1 s at one step a second lasts four ready begin steps; a chase of 2 s, two. A pause in between
// does not count.
TEST_F(UnitBeginStep, AThreatOrAChaseEndsInTheBeginStepThatRunsItsCountOut) {
    // One step a second makes the seconds equal to steps: the threat starts at 4 x 1 = 4 and the
    // chase at 2.
    kzl::Scope(unit, unit, "test").SetVar(builtin_var::room_speed, 1);
    Var(var::_NPCThreatMax) = 1;
    Var(var::_NPCChaseMax) = 2;
    RunAs(unit, kzl_Script_SetThreatProcess, true);
    ASSERT_EQ(Get({var::_NPCThreatCountDown, var::_SignalThreatRecently}), (std::vector<double>{4, 1}));
    for (int step = 1; step <= 3; ++step) {
        Step();
        EXPECT_EQ(Get(var::_SignalThreatRecently), 1) << step;
    }
    Global(var::GState) = kPause;
    // The held state returns before the counts, so the threat still has 1 left and its signal
    // stays up.
    Step();
    Global(var::GState) = kReady;
    EXPECT_EQ(Get({var::_NPCThreatCountDown, var::_SignalThreatRecently}), (std::vector<double>{1, 1}));
    // The count goes from 1 to 0 here, and the same step calls the threat process with false,
    // which takes the signal down.
    Step();
    EXPECT_EQ(Get({var::_NPCThreatCountDown, var::_SignalThreatRecently}), (std::vector<double>{0, 0}));

    RunAs(unit, kzl_Script_SetChaseProcess, true);
    ASSERT_EQ(Get({var::_NPCChaseCountDown, var::_SignalChaseRecently}), (std::vector<double>{2, 1}));
    Step();
    EXPECT_EQ(Get(var::_SignalChaseRecently), 1);
    Step();
    EXPECT_EQ(Get({var::_NPCChaseCountDown, var::_SignalChaseRecently}), (std::vector<double>{0, 0}));
    // A count set to 0 directly leaves its signal alone.
    Var(var::_SignalThreatRecently) = 1;
    // The count is already 0, so it doesn't run out in this step and the threat process isn't
    // called. The signal falls only at the change from 1 to 0.
    Step();
    EXPECT_EQ(Get(var::_SignalThreatRecently), 1);
}

TEST_F(UnitBeginStep, AUnitWaitingToComeBackSwitchesItselfOffAndStillRefreshesItsSignals) {
    const struct {
        int state;
        double time;
        bool deactivated;
    } cases[] = {
        {kReady, 1001, true}, {kReady, 1000, false}, {kReady, 999, false},
        {kPause, 1001, true}, {kNotReady, 1000.5, true}, {kDone, 5000, false},
    };
    for (const auto& c : cases) {
        // A case may leave the unit switched off, so it is switched on again; otherwise the next
        // case would see the old flag.
        Instance_SetActivation(unit, true);
        Global(var::GState) = c.state;
        Var(var::_TimeToResurrection) = c.time;
        Var(var::_SignalSnapped) = 0;
        Step();
        EXPECT_EQ(Deactivated(), c.deactivated) << c.state << " " << c.time;
        // Switching off doesn't end the running script, so the snapped signal is still refreshed
        // in the same step.
        EXPECT_EQ(Get(var::_SignalSnapped), c.state == kDone ? 0 : 1) << c.state << " " << c.time;
    }
}

TEST_F(UnitBeginStep, TheSnappedSignalFollowsTheGridAndSetsTheShortTarget) {
    const struct {
        float x, y;
        double snapped;
    } cases[] = {{64, 96, 1}, {65, 96, 0}, {64, 100, 0}, {0, 0, 1}};
    for (const auto& c : cases) {
        unit->x = c.x;
        unit->y = c.y;
        // 7 is a marker away from the tested positions. The snapped query has a side effect: on
        // the grid it writes the unit's x here, and off the grid in either coordinate it leaves
        // the marker.
        Var(var::_STargetX) = 7;
        Step();
        EXPECT_EQ(Get(var::_SignalSnapped), c.snapped) << c.x << "," << c.y;
        EXPECT_EQ(Get(var::_STargetX), c.snapped == 1 ? c.x : 7) << c.x << "," << c.y;
    }
}

TEST_F(UnitBeginStep, TheNestSignalIsRefreshedOnlyWhileTheNestExists) {
    const struct {
        double nestType;
        bool nestExists;
        float x, y;
        double before, after;
    } cases[] = {
        {5, true, 128, 96, 0, 1},   {5, true, 128, 64, 1, 0},  {5, true, 96, 96, 1, 0},
        {-4, true, 128, 96, 0, 0},  {-4, true, 64, 96, 1, 1},  {5, false, 128, 96, 0, 0},
        {5, false, 64, 96, 1, 1},
    };
    for (const auto& c : cases) {
        unit->x = c.x;
        unit->y = c.y;
        Var(var::_NestObjectType) = c.nestType;
        Var(var::_NestInst) = c.nestExists ? nest->id : 100999;
        Var(var::_SignalNPCAtNest) = c.before;
        Step();
        EXPECT_EQ(Get(var::_SignalNPCAtNest), c.after) << c.nestType << " " << c.nestExists << " " << c.x;
    }
    // Paused, the signal is still refreshed.
    Global(var::GState) = kPause;
    unit->x = 128;
    unit->y = 96;
    Var(var::_NestObjectType) = 5;
    Var(var::_NestInst) = nest->id;
    Var(var::_SignalNPCAtNest) = 0;
    // The nest signal is refreshed ahead of the return for held states, so pause doesn't stop it.
    Step();
    EXPECT_EQ(Get(var::_SignalNPCAtNest), 1);
}

TEST_F(UnitBeginStep, OnceASecondAStillUnitRecoversFasterAndRainWatersEveryUnit) {
    const struct {
        double speed;
        bool wet;
        double health, food, hydration;
    } cases[] = {
        {0, false, 54, 48, 46}, {2, false, 52, 46, 42}, {0, true, 54, 48, 52},
        {2, true, 52, 46, 52},  {-1, false, 52, 46, 42}, {0.000001, false, 54, 48, 46},
    };
    for (const auto& c : cases) {
        for (var::Slot vital : {var::_VitalHealth, var::_VitalFood, var::_VitalHydration}) Var(vital) = 50;
        SetSpeed(c.speed);
        Global(var::IsWetWeather) = c.wet ? 1 : 0;
        Step();
        EXPECT_EQ(Get({var::_VitalHealth, var::_VitalFood, var::_VitalHydration}), (std::vector<double>{50, 50, 50}))
            << "outside the second";
        Second();
        EXPECT_EQ(Get({var::_VitalHealth, var::_VitalFood, var::_VitalHydration}),
                  (std::vector<double>{c.health, c.food, c.hydration}))
            << c.speed << " " << c.wet;
    }
}

TEST_F(UnitBeginStep, TheVitalsStayWithinTheirRangeWhateverTheRates) {
    Var(var::_VitalRateHealthGain) = 500;
    Var(var::_VitalRateFoodLoss) = 500;
    Var(var::_VitalRateHydrationLoss) = 500;
    // The unit is still, so health would reach 50 + 1000 and food and water 50 - 250; the setters
    // hold them at 100 and 0.
    Second();
    EXPECT_EQ(Get({var::_VitalHealth, var::_VitalFood, var::_VitalHydration}), (std::vector<double>{100, 0, 0}));
    Var(var::_VitalRateHealthGain) = -500;
    Global(var::IsWetWeather) = 1;
    Second();
    // The rain's rise of 100 heals a tenth of it after the health has fallen to 0.
    EXPECT_EQ(Get({var::_VitalHealth, var::_VitalFood, var::_VitalHydration}), (std::vector<double>{10, 0, 100}));
}

TEST_F(UnitBeginStep, ThePlayersPowerupsRunDownASecondAtATimeWithinTheirRange) {
    Var(var::_UnitType) = 1;
    // Eight entries are needed, because the cure for poison reads kinds 4 and 7 directly.
    Var(var::_PlayerPowerupCountArr) = Array({1, 0, 3, 150, 0, 0.5, -2, 0});
    Step();
    EXPECT_EQ(Numbers(Var(var::_PlayerPowerupCountArr)), (std::vector<double>{1, 0, 3, 150, 0, 0.5, -2, 0}));
    Second();
    // Positive counts lose one and are then held within 0 to 100: 150 gives 149 and so 100, and
    // 0.5 gives -0.5 and so 0. The -2 isn't positive, so it is skipped and not raised to 0.
    EXPECT_EQ(Numbers(Var(var::_PlayerPowerupCountArr)), (std::vector<double>{0, 0, 2, 100, 0, 0, -2, 0}));
    Second();
    EXPECT_EQ(Numbers(Var(var::_PlayerPowerupCountArr)), (std::vector<double>{0, 0, 1, 99, 0, 0, -2, 0}));
    // Any other unit's counts stay as they are.
    Var(var::_UnitType) = 16;
    Second();
    EXPECT_EQ(Numbers(Var(var::_PlayerPowerupCountArr)), (std::vector<double>{0, 0, 1, 99, 0, 0, -2, 0}));
}

TEST_F(UnitBeginStep, PoisonLastsAsLongAsTheSlowDownUnlessACuringPowerupRuns) {
    const struct {
        double unitType;
        std::vector<double> powerups;
        double slowDown;
        double poisonedAfter, slowDownAfter;
    } cases[] = {
        {16, {}, 3, 1, 2},
        {16, {}, 1, 1, 0},
        {16, {}, 0, 0, 0},
        {16, {}, -1, 0, -1},
        {1, {0, 0, 0, 0, 0, 0, 0, 0}, 3, 1, 2},
        {1, {0, 0, 0, 0, 2, 0, 0, 0}, 3, 0, 2},
        {1, {0, 0, 0, 0, 0, 0, 0, 2}, 3, 0, 2},
        {1, {0, 0, 0, 0, 1, 0, 0, 0}, 3, 1, 2},  // its last second runs out first
        {1, {0, 0, 0, 2, 0, 2, 2, 0}, 3, 1, 2},
        {16, {0, 0, 0, 0, 5, 0, 0, 5}, 3, 1, 2},
    };
    for (const auto& c : cases) {
        Var(var::_UnitType) = c.unitType;
        Var(var::_PlayerPowerupCountArr) = c.powerups.empty() ? Value(0) : Array(c.powerups);
        // Renewed for each case, because the begin step can only clear the poison and doesn't set
        // it again.
        Var(var::_Poisoned) = 1;
        Var(var::_SignalMotionSlowDown) = c.slowDown;
        Step();
        EXPECT_EQ(Get(var::_Poisoned), 1) << "outside the second";
        Second();
        EXPECT_EQ(Get(var::_Poisoned), c.poisonedAfter) << c.unitType << " " << c.slowDown;
        EXPECT_EQ(Get(var::_SignalMotionSlowDown), c.slowDownAfter) << c.unitType << " " << c.slowDown;
    }
}

}  // namespace unit_begin_step_test
