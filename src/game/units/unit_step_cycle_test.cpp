#include "game/units/unit_step_cycle.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/testing/instance_world.h"
#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/replaced_builtins.h"
#include "shell/builtins_registration.h"
#include "sprites/testing/written_sprites.h"

namespace unit_step_cycle_test {

using kzl::Value;

constexpr int kReady = 1, kPause = 2, kDone = 4, kNotReady = 6;
constexpr int kRest = 1;
constexpr const char* kUndefinedState = "@SetUState() Undefined State: ";

// The point the pointer hovers over a unit at, and the instance position_meeting was asked about.
constexpr double kHoverX = 500, kHoverY = 300;
std::vector<std::vector<double>> MeetingAsked;

void PositionMeeting(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    std::vector<double>& asked = MeetingAsked.emplace_back();
    for (int i = 0; i < argc; ++i) asked.push_back(Value_GetReal(&args[i]));
    Value_InitReal(&result, asked[0] == kHoverX && asked[1] == kHoverY ? 1 : 0);
}

// A food source at rest at (64, 96), not held inactive and related to nothing, with a turn every 4 steps, 2 steps
// left to it, not hovered, in a room of 30 steps a second with the player's animal present and the game ready; the
// pointer away from it. The unit is drawn with a 2 x 2 sheet of 8 frames. Its state machine answers rest. No runtime
// error may be raised.
class UnitStepCycle : public game_testing::GameCodeTest {
protected:
    void SetUp() override {
        BuiltinVariables_RegisterGroups();
        GameCodeTest::SetUp();
        const int32_t object = world.AddObject();
        player = world.Create(object, 0, 320, 320);
        unit = world.Create(object, 0, 64, 96);
        unit->spriteIndex = 0;
        kzl::Scope(unit, unit, "test").SetVar(builtin_var::room_speed, 30);
        const std::pair<var::Slot, double> values[] = {
            {var::_UnitType, 16},     {var::_SynchCountMax, 4}, {var::_SynchCount, 2},    {var::_SignalNewTurn, 0},
            {var::_MouseOverCount, 0}, {var::_UState, kRest},   {var::_PState, kRest},    {var::_SignalSnapped, 1},
            {var::_Cat, 0x40},        {var::_InactiveCount, 0}, {var::_AggressivePerc, 0},
            {var::_ImageAnimated, 0}, {var::_ImageIndexStart, 0}, {var::_ImageIndexEnd, 7}, {var::_LayerId, 1000},
        };
        for (const auto& [slot, value] : values) Var(slot) = value;
        Var(var::_Tag) = "deer";
        for (var::Slot list : {var::_PreyList, var::_PredList, var::_EnemyList}) Var(list) = game_testing::List({});
        SetBuiltin(builtin_var::speed, 2);
        Global(var::GState) = kReady;
        Global(var::PlayerInst) = player->id;
        kzl::Slot(player, var::_AggressivePerc) = 0;
        Global(var::UnivX) = 0;
        Global(var::UnivY) = 0;
        Global(var::Debug) = 0;
        MeetingAsked.clear();
        meeting.Replace("position_meeting", PositionMeeting);
    }
    void TearDown() override {
        for (const std::string& error : errors.All()) ADD_FAILURE() << error;
        GameCodeTest::TearDown();
    }

    kzl::Slot Var(var::Slot slot) { return kzl::Slot(unit, slot); }
    double Get(var::Slot slot) { return Value(Var(slot)).Real(); }
    double Builtin(const VariableRecord& v) { return kzl::Scope(unit, unit, "test").Var(v).Real(); }
    void SetBuiltin(const VariableRecord& v, double value) { kzl::Scope(unit, unit, "test").SetVar(v, value); }
    void Step() { EXPECT_EQ(RunAs(unit, kzl_Script_UnitStep).Real(), 0); }
    void EndStep() { EXPECT_EQ(RunAs(unit, kzl_Script_UnitEndStep).Real(), 0); }
    // The new-turn signal of each of the steps.
    std::vector<double> Turns(int steps) {
        std::vector<double> turns;
        for (int i = 0; i < steps; ++i) {
            Step();
            turns.push_back(Get(var::_SignalNewTurn));
        }
        return turns;
    }
    // An animal between cells whose state is one no state machine knows: its own answers it again.
    void AskUnknownState() {
        Var(var::_Cat) = 0;
        Var(var::_SignalSnapped) = 0;
        Var(var::_UState) = 32;
    }
    static size_t ErrorLines() {
        size_t count = 0;
        for (const std::string& message : Logged()) count += message.find(kUndefinedState) != std::string::npos;
        return count;
    }

    game_testing::ReplacedBuiltins meeting;
    WrittenSprites sprites{SpriteStrip{2, 2, std::vector<uint32_t>(8, 0xFFFFFFFFu)},
                           {WrittenSprites::Sheet("spr_unit", 8)}};
    InstanceWorld world{var::kSlotCount};
    CInstance* player = nullptr;
    CInstance* unit = nullptr;
};

TEST_F(UnitStepCycle, AUnitTurnsEveryPeriodOfSteps) {
    const struct {
        double period, count;
        std::vector<double> turns;
        double countAfter;
    } cases[] = {
        {4, 4, {0, 0, 0, 1, 0, 0, 0, 1, 0}, 3},
        {3, 1, {1, 0, 0, 1, 0, 0, 1}, 3},
        {1, 1, {1, 1, 1, 1}, 1},
        {0, 0, {1, 1, 1, 1}, 0},
        {0, 3, {0, 0, 1, 1, 1}, 0},
        {5, 0, {1, 0, 0, 0, 0, 1}, 5},   // created with no steps left: its first step is a turn
        {4, -1, {0, 0, 0, 0, 0, 0}, -1},  // a negative count is left alone
        {4, 2.5, {0, 0, 0, 0, 0}, -0.5},  // a count that steps past 0 never turns again
    };
    for (const auto& c : cases) {
        Var(var::_SynchCountMax) = c.period;
        Var(var::_SynchCount) = c.count;
        EXPECT_EQ(Turns(static_cast<int>(c.turns.size())), c.turns) << c.period << " from " << c.count;
        EXPECT_EQ(Get(var::_SynchCount), c.countAfter) << c.period << " from " << c.count;
    }
}

TEST_F(UnitStepCycle, HoveringOnceKeepsTheUnitHoveredForThreeSecondsOfSteps) {
    Global(var::UnivX) = kHoverX;
    Global(var::UnivY) = kHoverY;
    Step();
    EXPECT_EQ(MeetingAsked, (std::vector<std::vector<double>>{{kHoverX, kHoverY, static_cast<double>(unit->id)}}));
    EXPECT_EQ(Get(var::_MouseOverCount), 90);
    Step();
    EXPECT_EQ(Get(var::_MouseOverCount), 90);
    Global(var::UnivX) = 0;
    for (int i = 0; i < 89; ++i) Step();
    EXPECT_EQ(Get(var::_MouseOverCount), 1);
    Step();
    Step();
    EXPECT_EQ(Get(var::_MouseOverCount), 0);
    Var(var::_MouseOverCount) = 3000000000.0;
    Step();
    EXPECT_EQ(Get(var::_MouseOverCount), 2147000000);
}

// Nothing of the step runs while the game is done or the player's animal is missing; paused, everything does.
TEST_F(UnitStepCycle, TheStepRunsUnlessTheGameIsDoneOrThePlayerIsMissing) {
    const struct {
        int state;
        bool player;
        bool runs;
    } cases[] = {
        {kReady, true, true}, {kPause, true, true},   {kNotReady, true, true},
        {kDone, true, false}, {kReady, false, false}, {kPause, false, false},
    };
    for (const auto& c : cases) {
        Global(var::GState) = c.state;
        Global(var::PlayerInst) = c.player ? player->id : -4;
        Var(var::_SynchCount) = 1;
        Var(var::_MouseOverCount) = 10;
        AskUnknownState();
        Lines().clear();
        Step();
        EXPECT_EQ(Get(var::_SynchCount), c.runs ? 4 : 1) << c.state << " " << c.player;
        EXPECT_EQ(Get(var::_SignalNewTurn), c.runs ? 1 : 0) << c.state << " " << c.player;
        EXPECT_EQ(Get(var::_MouseOverCount), c.runs ? 9 : 10) << c.state << " " << c.player;
        EXPECT_EQ(Get(var::_UState), c.runs ? kRest : 32) << c.state << " " << c.player;
        EXPECT_EQ(ErrorLines(), c.runs ? 1u : 0u) << c.state << " " << c.player;
        Var(var::_SignalNewTurn) = 0;
    }
}

// The state machine's answer is taken as the unit's state; one it does not know leaves the unit at rest, stopped,
// with an error line in every step it is given.
TEST_F(UnitStepCycle, AnUnknownStateLeavesTheUnitAtRestWithOneErrorLineAStep) {
    for (int step = 1; step <= 3; ++step) {
        AskUnknownState();
        SetBuiltin(builtin_var::speed, 2);
        Step();
        EXPECT_EQ(Get(var::_UState), kRest) << step;
        EXPECT_EQ(Get(var::_PState), 32) << step;
        EXPECT_EQ(Builtin(builtin_var::speed), 0) << step;
        EXPECT_EQ(ErrorLines(), static_cast<size_t>(step));
    }
    EXPECT_EQ(Logged().size(), 3u);
}

TEST_F(UnitStepCycle, TheEndStepKeepsTheFrameInItsRangeAndTheSheet) {
    const struct {
        bool animated;
        double start, end, frame;
        double frameAfter;
    } cases[] = {
        {true, 2, 4, 3, 3},   {true, 2, 4, 4.5, 2},  {true, 2, 4, 1, 2},   {true, 2, 4, 2, 2},
        {false, 2, 4, 6, 6},  {false, 2, 4, 7.5, 7}, {true, 6, 12, 13, 6}, {true, 6, 12, 11, 7},
        {false, 0, 0, -2, 0},
    };
    for (const auto& c : cases) {
        Var(var::_ImageAnimated) = c.animated ? 1 : 0;
        Var(var::_ImageIndexStart) = c.start;
        Var(var::_ImageIndexEnd) = c.end;
        SetBuiltin(builtin_var::image_index, c.frame);
        EndStep();
        EXPECT_EQ(Builtin(builtin_var::image_index), c.frameAfter) << c.animated << " " << c.frame;
    }
}

TEST_F(UnitStepCycle, TheEndStepSortsTheDepthByTheFootUnlessTheGameIsDone) {
    for (int state : {kReady, kPause, kNotReady, kDone}) {
        Global(var::GState) = state;
        unit->depth = 5;
        SetBuiltin(builtin_var::image_index, 9);
        EndStep();
        const bool runs = state != kDone;
        EXPECT_EQ(unit->depth, runs ? 1000 - Builtin(builtin_var::bbox_bottom) : 5) << state;
        EXPECT_EQ(Builtin(builtin_var::image_index), runs ? 7 : 9) << state;
    }
}

}  // namespace unit_step_cycle_test
