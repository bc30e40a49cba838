#include "game/units/player_state_machine.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/testing/player_board.h"
#include "game/testing/scripted_draws.h"
#include "game/units/board_view.h"
#include "game/units/unit_predicates.h"
#include "game_asset_indices.h"

namespace player_state_machine_test {

using game_testing::Numbers;
using Point = std::pair<double, double>;

constexpr double kRest = 1;
constexpr double kSleep = 2;
constexpr double kMove = 4;
constexpr double kInactive = 8;

// The player's animal resting on cell (5, 10), pixel (160, 320), the game ready, no key or pointer pressed, no
// token, no once-a-second task due and the step counter in the second half of its thousand. Cell (20, 2) of the
// block grid holds a mark that only a rebuilt grid loses.
class PlayerStateMachine : public game_testing::PlayerBoardTest {
protected:
    void SetUp() override {
        PlayerBoardTest::SetUp();
        draws.Install();
        const std::pair<var::Slot, double> globals[] = {
            {var::MachineKeyboardPresent, 0}, {var::MachineGamepadPresent, 0}, {var::UnivPressed, 0},
            {var::UnivReleased, 0},           {var::UnivMouseType, 1},         {var::OneSecondTask1, 0},
            {var::OneSecondTask2, 0},         {var::OneSecondTask3, 0},        {var::HeartBeat, 500},
            {var::Debug, 0},                  {var::DebugObj, -4},             {var::RoomViewWidth, 1024},
            {var::CfgMode, 0}, {var::UnivX, 0}, {var::UnivY, 0},
        };
        for (const auto& [slot, value] : globals) Global(slot) = value;
    }

    CInstance* Resting(double x = 160, double y = 320) {
        CInstance* animal = Animal(x, y);
        Var(animal, var::_UState) = kRest;
        Var(animal, var::_Tag) = "hare";
        Var(animal, var::_PlayerExitX) = kNotSet;
        RunAs(animal, kzl_Script_ResetPathArr);
        Block(20, 2, 5);
        return animal;
    }
    double Step(CInstance* animal) { return RunAs(animal, kzl_Script_UnitStepPlayer).Real(); }
    bool GridRebuilt() { return core_testing::Call("ds_grid_get", {Board(), 20, 2}).v.real != 5; }
    core_testing::Arg Board() { return core_testing::Arg(*kzl::Value(Global(var::BlockGrid)).Raw()); }
    static void Request(CInstance* animal, var::Slot input, double x, double y) {
        Var(animal, input) = game_testing::Array({x, y, 1});
    }
    static void RemoveUnitMarker(CInstance* animal) {
        kzl::Scope s(animal, animal, "test");
        fn::instance_destroy(s, objects::ObjAnimatedUnitTarget);
    }
    static Point ShortTarget(CInstance* unit) { return Pair(unit, var::_STargetX, var::_STargetY); }
    static Point LongTarget(CInstance* unit) { return Pair(unit, var::_LTargetX, var::_LTargetY); }

    game_testing::ScriptedDraws draws;
};

// A request waiting while the animal rests on a cell starts a turn and the path step in the same call; the
// pointer's target wins over the keyboard's, which stays waiting. While a key is pressed the animal moves one cell:
// its long target is the cell entered, whichever target it heads for.
TEST_F(PlayerStateMachine, AnInputRequestIsTakenAndTheAnimalSetsOut) {
    const struct {
        const char* name;
        bool pointer, keyboard;
        Point shortTarget, longTarget;
        double pointerState, keyboardState;
    } cases[] = {
        {"pointer", true, false, {192, 320}, {480, 320}, 2, 0},
        {"keyboard", false, true, {128, 320}, {128, 320}, 0, 2},
        {"both", true, true, {192, 320}, {192, 320}, 2, 1},
    };
    for (const auto& c : cases) {
        CInstance* animal = Resting();
        if (c.pointer) Request(animal, var::_PlayerMouseArr, 480, 320);
        if (c.keyboard) Request(animal, var::_PlayerKbArr, 128, 320);
        EXPECT_EQ(Step(animal), kMove) << c.name;
        EXPECT_EQ(Get(animal, var::_SignalNewTurn), 1) << c.name;
        EXPECT_EQ(ShortTarget(animal), c.shortTarget) << c.name;
        EXPECT_EQ(LongTarget(animal), c.longTarget) << c.name;
        EXPECT_EQ(Numbers(Var(animal, var::_PlayerMouseArr))[2], c.pointerState) << c.name;
        EXPECT_EQ(Numbers(Var(animal, var::_PlayerKbArr))[2], c.keyboardState) << c.name;
        EXPECT_EQ(Get(animal, var::_SynchCount), 1) << c.name;
        EXPECT_TRUE(GridRebuilt()) << c.name;
    }
}

// What each state does before the common part: a state to answer at once, or the common part, which with nothing
// to follow answers REST (or, for a moving animal that stopped, MOVE's own next state after the step).
TEST_F(PlayerStateMachine, EachStateAnswersOrGoesOn) {
    const struct {
        const char* name;
        double state, snapped, speed, doomed, inactiveCount;
        double answer;
        bool rebuilt;
        const char* logged;
    } cases[] = {
        {"resting, nothing to do", kRest, 1, 0, 0, 0, kRest, false, nullptr},
        {"moving between cells", kMove, 0, 1, 0, 0, kMove, false, nullptr},
        {"moving, stopped between cells", kMove, 0, 0, 0, 0, kRest, true,
         "[@UnitStepPlayer hare, State:m:?[0], @XY[160,320] Error Trap: Exec State MOVE=>REST _SignalSnapped != 0 But "
         "speed ==0)"},
        {"moving on a cell, nothing left", kMove, 1, 0, 0, 0, kRest, true, nullptr},
        {"asleep and doomed", kSleep, 1, 0, 1, 0, kSleep, false, nullptr},
        {"asleep", kSleep, 1, 0, 0, 0, kRest, true, nullptr},
        {"inactive, period running", kInactive, 1, 0, 0, 5, kInactive, false, nullptr},
        {"inactive between cells", kInactive, 0, 0, 0, 5, kRest, true, nullptr},
        {"undefined state 32", 32, 1, 0, 0, 0, 32, false, nullptr},
        {"unknown state", 7, 1, 0, 0, 0, kRest, false,
         "[@UnitStepPlayer hare, State:???, @XY[160,320] DIAGN: INVALID Execute State: ] [7] [ Forced Exec State "
         "to=>REST"},
    };
    Global(var::Diagn) = 1;
    for (const auto& c : cases) {
        CInstance* animal = Resting();
        Var(animal, var::_UState) = c.state;
        Var(animal, var::_SignalSnapped) = c.snapped;
        Var(animal, var::_PlayerIsDoomed) = c.doomed;
        Var(animal, var::_InactiveCount) = c.inactiveCount;
        kzl::Scope(animal, animal, "test").SetVar(builtin_var::speed, c.speed);
        Lines().clear();
        EXPECT_EQ(Step(animal), c.answer) << c.name;
        EXPECT_EQ(GridRebuilt(), c.rebuilt) << c.name;
        if (c.logged != nullptr) {
            EXPECT_TRUE(Printed(c.logged)) << c.name;
        }
        if (c.state == kMove) {
            EXPECT_EQ(Get(animal, var::_SynchCount), 1) << c.name;
        }
    }
}

// The long target: reached exactly it is cleared; otherwise the animal sets out for it only at a new turn.
TEST_F(PlayerStateMachine, TheLongTargetIsFollowedAtANewTurn) {
    const struct {
        const char* name;
        Point longTarget;
        double newTurn;
        double answer;
        Point afterwards, shortTarget;
    } cases[] = {
        {"reached", {160, 320}, 1, kRest, {kNotSet, kNotSet}, {0, 0}},
        {"no new turn", {480, 320}, 0, kRest, {480, 320}, {0, 0}},
        {"new turn", {480, 320}, 1, kMove, {480, 320}, {192, 320}},
    };
    for (const auto& c : cases) {
        CInstance* animal = Resting();
        Var(animal, var::_STargetX) = 0;
        Var(animal, var::_STargetY) = 0;
        RunAs(animal, kzl_Script_SetAnimatedTrackTarget, 1, c.longTarget.first, c.longTarget.second);
        Var(animal, var::_LTargetX) = c.longTarget.first;
        Var(animal, var::_LTargetY) = c.longTarget.second;
        Var(animal, var::_SignalNewTurn) = c.newTurn;
        EXPECT_EQ(Step(animal), c.answer) << c.name;
        EXPECT_EQ(LongTarget(animal), c.afterwards) << c.name;
        EXPECT_EQ(ShortTarget(animal), c.shortTarget) << c.name;
    }
}

// The unit the animal has targeted, at the start of a turn: followed while it and its marker are there, reached,
// or dropped with its marker and the long target.
TEST_F(PlayerStateMachine, TheTargetedUnitIsFollowedReachedOrDropped) {
    constexpr double kSource = 0x40;
    const struct {
        const char* name;
        bool automatic, marker;
        double cat, state, dx, alarm, atNest, health;
        double answer;
        bool dropped;
    } cases[] = {
        {"unit to follow", false, true, 0, 4, 320, -1, 0, 100, kMove, false},
        {"marker gone", false, false, 0, 4, 320, -1, 0, 100, kRest, true},
        {"unit ending", false, true, 0, 4, 320, 5, 0, 100, kRest, true},
        {"unit on the animal", false, true, 0, 4, 0, -1, 0, 100, kRest, false},
        {"unit on the animal, at its nest", false, true, 0, 4, 0, -1, 1, 100, kRest, true},
        {"too strong for the self-moving animal", true, true, 0, 4, 320, -1, 0, 10, kRest, true},
        {"too strong, under the player's control", false, true, 0, 4, 320, -1, 0, 10, kMove, false},
        {"moving food source within reach", false, true, kSource, 4, 64, -1, 0, 100, kRest, false},
        {"moving food source out of reach", false, true, kSource, 4, 96, -1, 0, 100, kMove, false},
        {"sleeping food source", false, true, kSource, 2, 320, -1, 0, 100, kRest, true},
    };
    for (const auto& c : cases) {
        CInstance* animal = Resting();
        if (c.automatic) PlaysByItself(animal);
        Var(animal, var::_VitalHealth) = c.health;
        CInstance* target = Creature(kObjDeer, 160 + c.dx, 320);
        Var(target, var::_Cat) = c.cat;
        Var(target, var::_UState) = c.state;
        Var(target, var::_SignalNPCAtNest) = c.atNest;
        Var(target, var::_HPAttack) = 10;
        target->alarms[11] = static_cast<int32_t>(c.alarm);
        RunAs(animal, kzl_Script_SetAnimatedUnitTarget, 1, target->id);
        if (!c.marker) RemoveUnitMarker(animal);
        Var(animal, var::_SignalNewTurn) = 1;
        Var(animal, var::_LTargetX) = 800;
        Var(animal, var::_LTargetY) = 320;
        EXPECT_EQ(Step(animal), c.answer) << c.name;
        EXPECT_EQ(Get(animal, var::_TargInst), c.dropped ? -4 : target->id) << c.name;
        EXPECT_EQ(Count(objects::ObjAnimatedUnitTarget), c.dropped ? 0 : 1) << c.name;
        if (c.dropped) {
            EXPECT_EQ(LongTarget(animal), Point(kNotSet, kNotSet)) << c.name;
        }
        if (c.answer == kMove) {
            EXPECT_EQ(LongTarget(animal), Point(160 + c.dx, 320)) << c.name;
        }
        Global(var::CfgIdlePlay) = 0;
    }
}

// The self-moving animal at rest with nobody around pauses for the first 150 steps of every thousand.
TEST_F(PlayerStateMachine, TheSelfMovingAnimalPausesNowAndThen) {
    const struct {
        const char* name;
        double heartBeat, predators, enemies;
        bool automatic;
        bool paused;
    } cases[] = {
        {"step 149", 2149, 0, 0, true, true},
        {"step 150", 2150, 0, 0, true, false},
        {"a predator around", 149, 1, 0, true, false},
        {"an enemy around", 149, 0, 1, true, false},
        {"under the player's control", 149, 0, 0, false, false},
    };
    for (const auto& c : cases) {
        CInstance* animal = Resting();
        if (c.automatic) PlaysByItself(animal);
        Global(var::HeartBeat) = c.heartBeat;
        Var(animal, var::_PlayerPredCount) = c.predators;
        Var(animal, var::_PlayerEnemyCount) = c.enemies;
        Var(animal, var::_SignalNewTurn) = 1;
        Step(animal);
        EXPECT_EQ(GridRebuilt(), !c.paused) << c.name;
        Global(var::CfgIdlePlay) = 0;
    }
}

// Caught going back and forth, the self-moving animal ends its threat and chase and for the next 24 countdown
// steps heads for a random target, its new long target, instead of what the auto-move chose (here its old long
// target).
TEST_F(PlayerStateMachine, AnOscillatingAnimalTakesARandomTarget) {
    const struct {
        const char* name;
        bool history;
        double countdownBefore, countdownAfter;
        bool random;
    } cases[] = {
        {"going back and forth", true, 0, 24, true},
        {"countdown running", false, 5, 5, true},
        {"moving on", false, 0, 0, false},
    };
    for (const auto& c : cases) {
        CInstance* animal = Resting();
        PlaysByItself(animal);
        if (c.history) {
            const Point trail[] = {{96, 320}, {128, 320}, {96, 320}, {128, 320}};
            for (int i = 0; i < 4; ++i) {
                Var(animal, var::_PathArr).SetElement(i, trail[i].first);
                Var(animal, var::_PathArr).SetElement(ARRAY_INDEX_STRIDE + i, trail[i].second);
            }
            Var(animal, var::_PathIndex) = 4;
        }
        Var(animal, var::_OscillationCountdown) = c.countdownBefore;
        Var(animal, var::_SignalThreatRecently) = 1;
        Var(animal, var::_LTargetX) = 800;
        Var(animal, var::_LTargetY) = 320;
        Var(animal, var::_SignalNewTurn) = 1;
        Global(var::AutoPlayArr) = game_testing::Array({0, 0});
        Step(animal);
        EXPECT_EQ(Get(animal, var::_OscillationCountdown), c.countdownAfter) << c.name;
        const Point chosen = Pair(animal, var::_SignalTargX, var::_SignalTargY);
        const std::vector<double> autoPlay = Numbers(Global(var::AutoPlayArr));
        if (c.random) {
            EXPECT_NE(chosen, Point(800, 320)) << c.name;
            EXPECT_EQ(autoPlay, (std::vector<double>{chosen.first, chosen.second})) << c.name;
            EXPECT_EQ(LongTarget(animal), chosen) << c.name;
        } else {
            EXPECT_EQ(chosen, Point(800, 320)) << c.name;
            EXPECT_EQ(autoPlay, (std::vector<double>{0, 0})) << c.name;
        }
        EXPECT_EQ(Get(animal, var::_SignalThreatRecently), c.history ? 0 : 1) << c.name;
        Global(var::CfgIdlePlay) = 0;
    }
}

// The self-moving animal on the board's last column or last row with a predator on its own cell: the escape, drawn
// around a free neighbour, points one cell past the board, and the animal flees to the edge cell instead. Its input
// is kept, its short target stays on the board and no cell past the board is looked up. The board ends with the
// stage's last row, as a level's does.
TEST_F(PlayerStateMachine, AnAnimalFleeingAtTheBoardsEdgeStaysOnTheBoard) {
    const struct {
        const char* name;
        Point at;
        std::deque<int> escape;  // the choose picks of the escape's x and y: 0 for -1, 1 for 0, 2 for 1
    } cases[] = {
        {"last column", {1504, 320}, {2, 1}},
        {"last row", {960, 864}, {1, 2}},
        {"corner", {1504, 864}, {2, 2}},
    };
    Global(var::BlockGrid) = game_testing::Grid(kWidth, 28, 0);
    Global(var::WeightGrid) = game_testing::Grid(kWidth, 28, 1);
    Global(var::StageBottom) = 864;
    game_testing::NpcViewX = 512;
    for (const auto& c : cases) {
        CInstance* animal = Resting(c.at.first, c.at.second);
        PlaysByItself(animal);
        Var(animal, var::_PredList) = game_testing::List({kObjWolf});
        Var(animal, var::_Sense) = 1;
        Var(animal, var::_SurvGrid) = game_testing::Grid(3, 3, 0);
        Var(animal, var::_SignalNewTurn) = 1;
        CInstance* wolf = Creature(kObjWolf, c.at.first, c.at.second);
        Var(wolf, var::_PreyList) = game_testing::List({kObjPlayer});
        Var(wolf, var::_UState) = kRest;
        game_testing::Draws().picks = c.escape;
        Lines().clear();
        Step(animal);
        EXPECT_EQ(Pair(animal, var::_SignalTargX, var::_SignalTargY), c.at) << c.name;
        EXPECT_EQ(ShortTarget(animal), c.at) << c.name;
        for (const std::string& line : Lines()) ADD_FAILURE() << c.name << ": " << line;
        Global(var::CfgIdlePlay) = 0;
    }
}

}  // namespace player_state_machine_test
