#include "game/units/npc_state_machine.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/hud/state_names.h"
#include "game/testing/npc_board.h"
#include "game/testing/scripted_draws.h"
#include "game/units/behaviour_programme.h"
#include "game/units/unit_predicates.h"
#include "game/units/unit_processes.h"
#include "game/units/unit_state_machine.h"

namespace npc_state_machine_test {

using Point = std::pair<double, double>;

constexpr double kRest = 1, kSleep = 2, kMove = 4, kInactive = 8, kFly = 16;
constexpr double kSteps = 30;

// What every random(n), irandom_range(a, b) and collision_line answer: Chance(p) comes up exactly when Draw is at
// most p; the decision's own draw is Roll; a line meets the instance LineHit (-4: none).
double Draw = 99.99;
double Roll = 100;
double LineHit = -4;

template <double* Answer>
void Constant(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Value_InitReal(&result, *Answer);
}

// The deer (50) is the wolf's (51) prey, as both their lists say. A deer rests at the start of its turn on cell
// (10, 10), its programme 10 s of rest, 10 s of moving and 10 s of sleep at 30 steps a second, seeing 256 px;
// nothing runs, nothing is near. The game runs in the middle mode, nobody plays by themselves. Draws are scripted:
// choose answers its first argument, irandom 0, random and irandom_range as above. No runtime error may be raised.
class NpcStateMachine : public game_testing::NpcBoardTest {
protected:
    void SetUp() override {
        NpcBoardTest::SetUp();
        draws.Install();
        Draw = 99.99;
        Roll = 100;
        LineHit = -4;
        constant.Replace("random", Constant<&Draw>);
        constant.Replace("irandom_range", Constant<&Roll>);
        constant.Replace("collision_line", Constant<&LineHit>);
        const std::pair<var::Slot, double> globals[] = {
            {var::GState, 1},      {var::CfgMode, 1},   {var::CfgIdlePlay, 0}, {var::IsGameTrainMode, 0},
            {var::AIDiversity, 0}, {var::HeartBeat, 1}, {var::Debug, 0},       {var::RoomViewWidth, 1024},
            {var::DebugObj, -4},   {var::LevelExitScoreRequired, 1e9}, {var::LevelExitKeysCount, 0},
            {var::LevelExitKeysRequired, 0}, {var::SpiralMax, 9},
        };
        for (const auto& [slot, value] : globals) Global(slot) = value;
        for (var::Slot slot :
             {var::_PlayerPredCount, var::_PlayerEnemyCount, var::_AggressivePerc, var::_PlayerScore}) {
            Var(player, slot) = 0;
        }
        Var(player, var::_TargInst) = -4;
        Lists(player);
    }
    void TearDown() override {
        for (const std::string& error : errors.All()) ADD_FAILURE() << error;
        NpcBoardTest::TearDown();
    }

    CInstance* Deer(double x = 320, double y = 320) {
        CInstance* deer = Npc(kObjDeer, x, y);
        Var(deer, var::_PredList) = game_testing::List({kObjWolf});
        return deer;
    }
    CInstance* Wolf(double x, double y) {
        CInstance* wolf = Npc(kObjWolf, x, y);
        Var(wolf, var::_PreyList) = game_testing::List({kObjDeer});
        return wolf;
    }
    CInstance* Npc(int object, double x, double y) {
        CInstance* unit = Unit(object, x, y);
        kzl::Scope u(unit, unit, "test");
        u.SetVar(builtin_var::room_speed, kSteps);
        Lists(unit);
        const std::pair<var::Slot, double> values[] = {
            {var::_UState, kRest},         {var::_SignalNewTurn, 1},     {var::_InactiveCount, 0},
            {var::_InactiveType, 0},       {var::_Fam, 5},               {var::_AggressivePerc, 0},
            {var::_NestObjectType, -4},    {var::_GrabberInst, -4},      {var::_GrabbedInst, -4},
            {var::_NPCForcedMoveCount, 0}, {var::_NPCThreatMax, 4},      {var::_NPCChaseMax, 6},
            {var::_NPCThreatCountDown, 0}, {var::_NPCChaseCountDown, 0}, {var::_HPAttack, 10},
            {var::_HPDefense, 10},         {var::_NPCIsExiting, 0},      {var::_Sense, 3},
            {var::_UnitDbgGrid, -4},       {var::_SignalThreatNow, 0},   {var::_SignalChaseNow, 0},
            {var::_ThePlayerIsMy, 0},      {var::_TargInst, -4},         {var::_VoiceSound, -4},
            {var::_ResurrectionTurn, 0},   {var::_TimeToResurrection, 0}, {var::_Poisoned, 0},
            {var::_InjuredAlpha, 0},       {var::_NPCSPEEDFREQ, 0},      {var::_NPCHSpeed, 0},
            {var::_NPCVSpeed, 0},          {var::_LayerId, 0},           {var::_NPCGrabOffsetX, 0},
            {var::_NPCGrabOffsetY, 0},     {var::_CollisionInst, -4},    {var::_SynchCount, 0},
            {var::_NPCPlrInteractions, 0}, {var::_NPCReaction, 4},       {var::_NPCEndurance, 8},
        };
        for (const auto& [slot, value] : values) Var(unit, slot) = value;
        Var(unit, var::_SurvGrid) = fn::ds_grid_create(u, 7, 7);
        RunAs(unit, kzl_Script_ResetPathArr);
        RunAs(unit, kzl_Script_SetUnitBehavior, kRest, 10, kMove, 10, kSleep, 10);
        Entry(unit, kRest);
        return unit;
    }
    static void Lists(CInstance* unit) {
        for (var::Slot list : {var::_PreyList, var::_PredList, var::_EnemyList}) {
            Var(unit, list) = game_testing::List({});
        }
    }
    // Starts the running of a threat or a chase, as the weighted move does.
    void Threat(CInstance* unit) { RunAs(unit, kzl_Script_SetThreatProcess, 1); }
    void Chase(CInstance* unit) { RunAs(unit, kzl_Script_SetChaseProcess, 1); }
    // Loads the programme's first entry of the state, with its full count.
    void Entry(CInstance* unit, double state) { RunAs(unit, kzl_Script_ForceUnitBehavior, state); }
    static void SetBuiltin(CInstance* unit, const VariableRecord& v, double value) {
        kzl::Scope(unit, unit, "test").SetVar(v, value);
    }
    static Point Position(CInstance* unit) { return {Builtin(unit, builtin_var::x), Builtin(unit, builtin_var::y)}; }
    static Point LongTarget(CInstance* unit) { return Pair(unit, var::_LTargetX, var::_LTargetY); }
    static Point Target(CInstance* unit) { return Pair(unit, var::_SignalTargX, var::_SignalTargY); }
    static bool Running(CInstance* unit, var::Slot process) { return Get(unit, process) != 0; }

    double Step(CInstance* unit) { return RunAs(unit, kzl_Script_UnitStepNPC).Real(); }

    game_testing::ScriptedDraws draws;
    game_testing::ReplacedBuiltins constant;
};

// Nothing is sensed or decided: the state comes from the executors, the flight, or the wait for the next turn.
TEST_F(NpcStateMachine, SourcesHeldUnitsAndUnitsBetweenTurnsAreSettledBeforeAnyDecision) {
    const struct {
        const char* name;
        double cat, state, snapped, newTurn, inactive, speed, next;
    } cases[] = {
        {"food source, available", 0x40, 32, 1, 1, 0, 0, kRest},
        {"food source, used up", 0x40, kMove, 1, 1, 1000, 0, kSleep},
        {"held inactive", 0, kMove, 1, 1, 5, 0, kInactive},
        {"resting flier", 0x2, kRest, 1, 0, 0, 0, kFly},
        {"resting", 0, kRest, 1, 0, 0, 0, kRest},
        {"resting off the grid", 0, kRest, 0, 0, 0, 0, kRest},
        {"sleeping", 0, kSleep, 1, 0, 0, 0, kSleep},
        {"moving between cells", 0, kMove, 0, 0, 0, 2, kMove},
        {"moving between cells, stopped", 0, kMove, 0, 0, 0, 0, kRest},
        {"state 32", 0, 32, 1, 1, 0, 0, 32},
    };
    Wolf(352, 320);
    for (const auto& c : cases) {
        CInstance* deer = Deer();
        const std::pair<var::Slot, double> values[] = {
            {var::_Cat, c.cat},           {var::_UState, c.state},        {var::_SignalSnapped, c.snapped},
            {var::_SignalNewTurn, c.newTurn}, {var::_InactiveCount, c.inactive}, {var::_SignalTargX, 5},
            {var::_SignalBestX, 5},       {var::_SignalNearPredInst, 5},  {var::_SignalThreatNow, 1},
        };
        for (const auto& [slot, value] : values) Var(deer, slot) = value;
        SetBuiltin(deer, builtin_var::speed, c.speed);
        EXPECT_EQ(Step(deer), c.next) << c.name;
        EXPECT_EQ(Target(deer), Point(kNotSet, kNotSet)) << c.name;
        EXPECT_EQ(Get(deer, var::_SignalBestX), kNotSet) << c.name;
        EXPECT_EQ(Get(deer, var::_SignalNearPredInst), -4) << c.name;
        EXPECT_EQ(Get(deer, var::_SignalThreatNow), 0) << c.name;
        EXPECT_FALSE(Running(deer, var::_SignalThreatRecently)) << c.name;
    }
}

TEST_F(NpcStateMachine, AMovingUnitTakesATurnInEveryStep) {
    CInstance* deer = Deer();
    Var(deer, var::_UState) = kMove;
    Var(deer, var::_SignalSnapped) = 0;
    Var(deer, var::_SignalNewTurn) = 0;
    Var(deer, var::_SynchCount) = 20;
    SetBuiltin(deer, builtin_var::speed, 1);
    EXPECT_EQ(Step(deer), kMove);
    EXPECT_EQ(Get(deer, var::_SynchCount), 1);
    EXPECT_EQ(Get(deer, var::_SignalNewTurn), 1);
}

// SetUState refuses 32: the unit rests, and the refusal is logged in every step the unit is in 32 again.
TEST_F(NpcStateMachine, AUnitInState32IsHandedItBackAndRestsWithAnErrorLineEachStep) {
    CInstance* deer = Deer();
    for (size_t step = 1; step <= 3; ++step) {
        Var(deer, var::_UState) = 32;
        const double next = Step(deer);
        EXPECT_EQ(next, 32);
        RunAs(deer, kzl_Script_SetUState, next);
        EXPECT_EQ(Get(deer, var::_UState), kRest);
        size_t refusals = 0;
        for (const std::string& line : Lines()) refusals += line.find("Undefined State: ] [32]") != std::string::npos;
        EXPECT_EQ(refusals, step) << step;
    }
    EXPECT_EQ(Lines().size(), 3u);
}

// Each line: "]] NPC Step: ", the id text, the state's name, " ", the position text, " - " and the message; only
// with Diagn. The unit goes on as the message says.
TEST_F(NpcStateMachine, InconsistentStatesAreLoggedWithTheUnitsPrefixAndHandled) {
    const struct {
        double state, snapped, newTurn, speed;
        const char* message;
        bool decides;
    } cases[] = {
        {kRest, 0, 0, 0, "DIAGN: Error Trap: FSM: REST State _SignalSnapped != 0", false},
        {kSleep, 0, 0, 0, "DIAGN: Error Trap: FSM: SLEEP State and _SignalSnapped != 0", false},
        {kMove, 0, 0, 0, "DIAGN: ERROR TRAP: State MOVE _SignalSnapped != 0 But speed ==0)", false},
        {kInactive, 0, 1, 0, "DIAGN: Error Trap: FSM INALID INACTIVE State", true},
        {3, 1, 1, 2, "DIAGN: Wrong Execute State: 3 Forced Exec State NONE=>IDLE", true},
    };
    for (bool diagnosing : {true, false}) {
        Global(var::Diagn) = diagnosing;
        for (const auto& c : cases) {
            Lines().clear();
            CInstance* deer = Deer();
            Var(deer, var::_UState) = c.state;
            Var(deer, var::_SignalSnapped) = c.snapped;
            Var(deer, var::_SignalNewTurn) = c.newTurn;
            SetBuiltin(deer, builtin_var::speed, c.speed);
            const std::string stateName = game_testing::Text(RunAs(deer, kzl_Script_UStateToStr, c.state));
            Step(deer);
            EXPECT_EQ(Target(deer) != Point(kNotSet, kNotSet), c.decides) << c.message;
            if (!diagnosing) {
                EXPECT_TRUE(Lines().empty()) << c.message;
                continue;
            }
            const std::string expected = "]] NPC Step:  deer id:" + std::to_string(deer->id) + " " + stateName +
                                         "  @XY[320,320] - " + c.message;
            ASSERT_EQ(Lines().size(), 1u) << c.message;
            EXPECT_EQ(Lines()[0].rfind("*ERR*", 0), 0u) << Lines()[0];
            EXPECT_NE(Lines()[0].find(expected), std::string::npos) << Lines()[0];
        }
    }
}

// A hider hides from a sensed predator: always at rest when it is not adjacent, 4 times in 100 when it is; while
// moving, only when it is not adjacent.
TEST_F(NpcStateMachine, AHiderDropsIntoSleepWhereItStandsWhenItSensesAPredator) {
    const struct {
        const char* name;
        double state, cat;
        Point wolf;
        double draw;
        bool hides;
    } cases[] = {
        {"resting, adjacent, chance comes up", kRest, 0x800, {32, 0}, 4, true},
        {"resting, adjacent corner, chance fails", kRest, 0x800, {32, 32}, 4.5, false},
        {"resting, two cells off", kRest, 0x800, {64, 0}, 99, true},
        {"resting, no hider", kRest, 0, {64, 0}, 0, false},
        {"moving, adjacent", kMove, 0x800, {0, 32}, 0, false},
        {"moving, two cells off", kMove, 0x800, {64, 64}, 99, true},
    };
    for (const auto& c : cases) {
        CInstance* wolf = Wolf(320 + c.wolf.first, 320 + c.wolf.second);
        CInstance* deer = Deer();
        Var(deer, var::_UState) = c.state;
        Var(deer, var::_Cat) = c.cat;
        SetBuiltin(deer, builtin_var::speed, c.state == kMove ? 1 : 0);
        Draw = c.draw;
        const double next = Step(deer);
        EXPECT_EQ(Get(deer, var::_SignalNearPredInst), wolf->id) << c.name;
        EXPECT_EQ(next == kSleep, c.hides) << c.name << " " << next;
        EXPECT_EQ(Get(deer, var::_BhvState) == kSleep, c.hides) << c.name;
        if (c.hides) {
            EXPECT_EQ(Get(deer, var::_BhvCount), 10 * kSteps) << c.name;
            EXPECT_EQ(Get(deer, var::_SynchCount), 30) << c.name;
            EXPECT_EQ(LongTarget(deer), Point(320, 320)) << c.name;
        }
        kzl::Scope(wolf, wolf, "test").SetVar(builtin_var::x, -1000);
    }
}

// At the start of its turn a resting unit with nothing running follows its programme: a sleep entry only without a
// nest, a predator or the player's animal within two thirds of its vision across and half of it down; an expired
// entry gives way to the next one.
TEST_F(NpcStateMachine, ARestingUnitFollowsItsProgrammeAtItsTurn) {
    const struct {
        const char* name;
        double entry, count, nest;
        Point player;
        double next;  // 0: decided on, toward a target
    } cases[] = {
        {"rest entry", kRest, 100, -4, {1280, 800}, kRest},
        {"move entry", kMove, 100, -4, {1280, 800}, kMove},
        {"expired rest entry", kRest, 0, -4, {1280, 800}, kMove},
        {"sleep entry", kSleep, 100, -4, {1280, 800}, kSleep},
        {"sleep entry, player just outside", kSleep, 100, -4, {320 + 171, 320}, kSleep},
        {"sleep entry, player close", kSleep, 100, -4, {320 + 170, 320 - 128}, 0},
        {"sleep entry, with a nest", kSleep, 100, 60, {1280, 800}, 0},
    };
    for (const auto& c : cases) {
        SetBuiltin(player, builtin_var::x, c.player.first);
        SetBuiltin(player, builtin_var::y, c.player.second);
        CInstance* deer = Deer();
        Entry(deer, c.entry);
        Var(deer, var::_BhvCount) = c.count;
        Var(deer, var::_NestObjectType) = c.nest;
        const double next = Step(deer);
        if (c.next != 0) {
            EXPECT_EQ(next, c.next) << c.name;
            EXPECT_EQ(Target(deer), Point(kNotSet, kNotSet)) << c.name;
        } else {
            EXPECT_NE(next, kSleep) << c.name;
            EXPECT_NE(Target(deer), Point(kNotSet, kNotSet)) << c.name;
        }
    }
}

// On a cell a moving unit rests unless a threat or a chase runs or its move entry has steps left; then it decides
// on a target: here the long target it holds, or under a threat with nothing in sight its own cell.
TEST_F(NpcStateMachine, AMovingUnitOnACellGoesOnOnlyWithinItsMoveEntryOrAProcess) {
    const struct {
        const char* name;
        double entry, count;
        bool threat;
        double next;
        Point target;
    } cases[] = {
        {"rest entry", kRest, 100, false, kRest, {kNotSet, kNotSet}},
        {"move entry", kMove, 100, false, kMove, {480, 320}},
        {"move entry run out", kMove, 0, false, kRest, {kNotSet, kNotSet}},
        {"rest entry under threat", kRest, 100, true, kRest, {320, 320}},
    };
    for (const auto& c : cases) {
        CInstance* deer = Deer();
        Var(deer, var::_UState) = kMove;
        SetBuiltin(deer, builtin_var::speed, 1);
        Entry(deer, c.entry);
        Var(deer, var::_BhvCount) = c.count;
        if (c.threat) Threat(deer);
        RunAs(deer, kzl_Script_SetUnitLTarget, 480, 320);
        Var(deer, var::_NPCIdleCount) = 5;
        EXPECT_EQ(Step(deer), c.next) << c.name;
        EXPECT_EQ(Target(deer), c.target) << c.name;
        // The count starts afresh on each cell; the critical choice adds a turn without progress.
        EXPECT_EQ(Get(deer, var::_NPCIdleCount), c.threat ? 1 : 0) << c.name;
    }
}

// Arriving at the long target, or standing still, stops the unit and drops the target.
TEST_F(NpcStateMachine, AMovingUnitThatArrivesOrStandsStillDropsItsLongTarget) {
    const struct {
        const char* name;
        Point target;
        double speed;
        bool dropped;
    } cases[] = {
        {"arrived", {320, 320}, 1, true},
        {"standing still", {480, 320}, 0, true},
        {"on its way", {480, 320}, 1, false},
    };
    for (const auto& c : cases) {
        CInstance* deer = Deer();
        Var(deer, var::_UState) = kMove;
        SetBuiltin(deer, builtin_var::speed, c.speed);
        RunAs(deer, kzl_Script_SetUnitLTarget, c.target.first, c.target.second);
        EXPECT_EQ(Step(deer), kRest) << c.name;
        EXPECT_EQ(LongTarget(deer), c.dropped ? Point(kNotSet, kNotSet) : c.target) << c.name;
        EXPECT_EQ(Builtin(deer, builtin_var::speed) == 0, c.dropped) << c.name;
    }
}

// While a forced straight move lasts, each cell sends the unit on toward x + hspeed x 32: two cells ahead at 2 px a
// step.
TEST_F(NpcStateMachine, AForcedStraightMoveGoesOnInTheCurrentDirection) {
    const struct {
        const char* name;
        double hspeed, vspeed, count;
        double next, countAfter;
        Point longTarget;
    } cases[] = {
        {"east at 2", 2, 0, 2, kMove, 1, {384, 320}},
        {"south-west at 1", -1, 1, 1, kMove, 0, {288, 352}},
        {"stopped, which drops the long target and the count", 0, 0, 3, kRest, 0, {kNotSet, kNotSet}},
        {"none left", 1, 0, 0, kRest, 0, {kNotSet, kNotSet}},
    };
    for (const auto& c : cases) {
        CInstance* deer = Deer();
        Var(deer, var::_UState) = kMove;
        SetBuiltin(deer, builtin_var::hspeed, c.hspeed);
        SetBuiltin(deer, builtin_var::vspeed, c.vspeed);
        Var(deer, var::_NPCForcedMoveCount) = c.count;
        EXPECT_EQ(Step(deer), c.next) << c.name;
        EXPECT_EQ(Get(deer, var::_NPCForcedMoveCount), c.countAfter) << c.name;
        EXPECT_EQ(LongTarget(deer), c.longTarget) << c.name;
    }
}

// Farther than two view widths (2 x 1024) from its start column a moving unit turns back 20 times in 100: it stops,
// ends its threat and chase and drops its long target.
TEST_F(NpcStateMachine, AUnitStrayingFarFromItsStartRestsOneTimeInFive) {
    const struct {
        double distance, draw;
        bool strays;
    } cases[] = {
        {2049, 20, true}, {-2049, 20, true}, {2049, 20.5, false}, {2048, 0, false},
    };
    for (const auto& c : cases) {
        CInstance* deer = Deer();
        deer->xstart = static_cast<float>(320 - c.distance);
        Var(deer, var::_UState) = kMove;
        SetBuiltin(deer, builtin_var::speed, 1);
        Threat(deer);
        RunAs(deer, kzl_Script_SetUnitLTarget, 480, 320);
        Draw = c.draw;
        const double next = Step(deer);
        EXPECT_EQ(Running(deer, var::_SignalThreatRecently), !c.strays) << c.distance << " " << c.draw;
        if (c.strays) {
            EXPECT_EQ(next, kRest);
            EXPECT_EQ(LongTarget(deer), Point(kNotSet, kNotSet));
            EXPECT_EQ(Builtin(deer, builtin_var::speed), 0);
        }
    }
}

// Idle for 9 turns under a threat, the unit gives up the threat and chase and takes the first open straight line
// of 1 + 4 cells (with the draws scripted: downward first), then goes on straight for 3 more cells. With every line
// blocked it rests for two seconds 5 times in 100, and otherwise keeps what its step gave.
TEST_F(NpcStateMachine, AStuckUnitBreaksOutAlongAnOpenLineOrRestsNowAndThen) {
    const struct {
        const char* name;
        bool blocked;
        double draw;
        double next, synch, forced, idle;
        Point open;
    } cases[] = {
        {"open line", false, 99, kMove, 1, 3, 0, {320, 480}},
        {"blocked, chance comes up", true, 5, kRest, 2 * kSteps, 0, 10, {kNotSet, kNotSet}},
        {"blocked, chance fails", true, 5.5, kRest, 1, 0, 10, {kNotSet, kNotSet}},
    };
    for (const auto& c : cases) {
        LineHit = c.blocked ? player->id : -4;
        CInstance* deer = Deer();
        Threat(deer);
        Var(deer, var::_NPCIdleCount) = 9;
        Draw = c.draw;
        EXPECT_EQ(Step(deer), c.next) << c.name;
        EXPECT_FALSE(Running(deer, var::_SignalThreatRecently)) << c.name;
        EXPECT_FALSE(Running(deer, var::_SignalChaseRecently)) << c.name;
        EXPECT_EQ(game_testing::Numbers(Global(var::ArrXY)), (std::vector<double>{c.open.first, c.open.second}))
            << c.name;
        EXPECT_EQ(Get(deer, var::_SynchCount), c.synch) << c.name;
        EXPECT_EQ(Get(deer, var::_NPCForcedMoveCount), c.forced) << c.name;
        EXPECT_EQ(Get(deer, var::_NPCIdleCount), c.idle) << c.name;
        if (!c.blocked) {
            EXPECT_EQ(Target(deer), c.open) << c.name;
            EXPECT_EQ(LongTarget(deer), c.open) << c.name;
        }
    }
}

// Up to 8 idle turns a unit that moves on takes its next turn in the next step, unless it has been going back and
// forth over the same two cells: then it breaks out as a stuck unit does. (The resting deer decides because its
// sleep entry is no use to a unit with a nest; it heads for its long target.)
TEST_F(NpcStateMachine, AnOscillatingUnitBreaksOutToo) {
    for (bool oscillating : {false, true}) {
        CInstance* deer = Deer();
        Entry(deer, kSleep);
        Var(deer, var::_NestObjectType) = 60;
        Var(deer, var::_SynchCount) = 20;
        RunAs(deer, kzl_Script_SetUnitLTarget, 480, 320);
        // The two cells the deer went between, the last one the deer's own.
        if (oscillating) {
            for (double x : {352, 320, 352}) RunAs(deer, kzl_Script_IsUnitOscillating, x, 320);
        }
        EXPECT_EQ(Step(deer), kMove) << oscillating;
        EXPECT_EQ(Get(deer, var::_SynchCount), 1) << oscillating;
        EXPECT_EQ(Get(deer, var::_NPCForcedMoveCount), oscillating ? 3 : 0) << oscillating;
        EXPECT_EQ(Target(deer), oscillating ? Point(320, 480) : Point(480, 320)) << oscillating;
    }
}

// Only outside an inactive period: low vitals slow a unit; so does the decision's draw below 15 in the easiest mode.
// A slow-down already running is left as it is.
TEST_F(NpcStateMachine, ADecidingUnitIsSlowedByLowVitalsOrNowAndThenInTheEasiestMode) {
    const struct {
        const char* name;
        double health, mode, roll, snapped, inactive, before, after;
    } cases[] = {
        {"low vitals", 20, 1, 100, 1, 0, 0, 1},
        {"vitals above the mark", 21, 1, 1, 1, 0, 0, 0},
        {"easiest mode, draw 14", 100, 0, 14, 1, 0, 0, 1},
        {"easiest mode, draw 15", 100, 0, 15, 1, 0, 0, 0},
        {"low vitals while inactive", 10, 0, 1, 0, 5, 0, 0},
        {"already slowed", 10, 1, 100, 1, 0, 3, 3},
    };
    for (const auto& c : cases) {
        CInstance* deer = Deer();
        Threat(deer);
        Var(deer, var::_VitalHealth) = c.health;
        Global(var::CfgMode) = c.mode;
        Roll = c.roll;
        Var(deer, var::_SignalSnapped) = c.snapped;
        Var(deer, var::_InactiveCount) = c.inactive;
        Var(deer, var::_SignalMotionSlowDown) = c.before;
        Step(deer);
        EXPECT_NE(Target(deer), Point(kNotSet, kNotSet)) << c.name;
        EXPECT_EQ(Get(deer, var::_SignalMotionSlowDown), c.after) << c.name;
    }
}

// A unit that has fled from the player's animal for more turns than its reaction and endurance allow pauses: it is
// slowed. The count is kept only while a threat or a chase runs.
TEST_F(NpcStateMachine, AUnitFleeingThePlayerTooLongIsSlowedByThePause) {
    SetBuiltin(player, builtin_var::x, 352);
    SetBuiltin(player, builtin_var::y, 320);
    for (bool threat : {true, false}) {
        CInstance* deer = Deer();
        Var(deer, var::_UState) = kMove;
        SetBuiltin(deer, builtin_var::speed, 1);
        Entry(deer, kMove);
        RunAs(deer, kzl_Script_SetUnitLTarget, 480, 320);
        if (threat) Threat(deer);
        Var(deer, var::_NPCPlrInteractions) = 5;
        Step(deer);
        EXPECT_NE(Target(deer), Point(kNotSet, kNotSet)) << threat;
        EXPECT_EQ(Get(deer, var::_NPCPlrInteractions), threat ? 6 : 5) << threat;
        EXPECT_EQ(Get(deer, var::_SignalMotionSlowDown), threat ? 1 : 0) << threat;
    }
}

// In its nest a threatened unit shelters asleep, and a chasing one stops and rests, each on its own cell.
TEST_F(NpcStateMachine, AUnitInItsNestSheltersFromAThreatAndStopsChasing) {
    const struct {
        const char* name;
        bool threat;
        double next;
    } cases[] = {
        {"threat", true, kSleep},
        {"chase", false, kRest},
    };
    for (const auto& c : cases) {
        CInstance* deer = Deer();
        Var(deer, var::_NestObjectType) = 60;
        Var(deer, var::_SignalNPCAtNest) = 1;
        SetBuiltin(deer, builtin_var::speed, 1);
        if (c.threat) {
            Threat(deer);
        } else {
            Chase(deer);
        }
        EXPECT_EQ(Step(deer), c.next) << c.name;
        EXPECT_EQ(Get(deer, var::_BhvState), c.next) << c.name;
        EXPECT_EQ(Get(deer, var::_BhvCount), 10 * kSteps) << c.name;
        EXPECT_EQ(LongTarget(deer), Point(320, 320)) << c.name;
        EXPECT_EQ(Target(deer), Point(kNotSet, kNotSet)) << c.name;
        if (!c.threat) {
            EXPECT_EQ(Builtin(deer, builtin_var::speed), 0);
        }
    }
}

// A sleeper at its turn: wakes 2 times in 100 unless it hides or has a nest; sleeps on through its entry; a hider
// wakes only with a predator closer than a cell both ways; in its nest it shelters from a threat; with nothing going
// on and no nest it rests, and otherwise it decides.
TEST_F(NpcStateMachine, ASleepingUnitWakesOrSleepsOnAtItsTurn) {
    const struct {
        const char* name;
        double cat, nest, atNest, entry, count, draw;
        bool wolf;
        Point wolfAt;
        bool threat;
        double next;  // 0: decided on, toward a target
        double countAfter;
    } cases[] = {
        {"waking by chance", 0, -4, 0, kSleep, 100, 2, false, {}, false, kRest, 1},
        {"a hider does not wake by chance", 0x800, -4, 0, kSleep, 100, 2, false, {}, false, kSleep, 100},
        {"a nester does not wake by chance", 0, 60, 0, kSleep, 100, 2, false, {}, false, kSleep, 100},
        {"sleep entry running", 0, -4, 0, kSleep, 100, 2.5, false, {}, false, kSleep, 100},
        {"hider, predator within a cell", 0x800, -4, 0, kRest, 100, 99, true, {31, -31}, false, kRest, 100},
        {"hider, predator a cell off", 0x800, -4, 0, kRest, 100, 99, true, {32, 0}, false, 0, 100},
        {"threat in the nest, entry run out", 0, 60, 1, kSleep, 0, 99, false, {}, true, kSleep, 10 * kSteps},
        {"threat in the nest, rest entry", 0, 60, 1, kRest, 100, 99, false, {}, true, kSleep, 100},
        {"nothing going on", 0, -4, 0, kRest, 100, 99, false, {}, false, kRest, 100},
        {"nothing going on, with a nest", 0, 60, 0, kRest, 100, 99, false, {}, false, 0, 100},
    };
    for (const auto& c : cases) {
        CInstance* wolf = c.wolf ? Wolf(320 + c.wolfAt.first, 320 + c.wolfAt.second) : nullptr;
        CInstance* deer = Deer();
        const std::pair<var::Slot, double> values[] = {
            {var::_UState, kSleep}, {var::_Cat, c.cat}, {var::_NestObjectType, c.nest},
            {var::_SignalNPCAtNest, c.atNest},
        };
        for (const auto& [slot, value] : values) Var(deer, slot) = value;
        Entry(deer, c.entry);
        Var(deer, var::_BhvCount) = c.count;
        if (c.threat) Threat(deer);
        Draw = c.draw;
        const double next = Step(deer);
        if (c.next != 0) {
            EXPECT_EQ(next, c.next) << c.name;
            EXPECT_EQ(Target(deer), Point(kNotSet, kNotSet)) << c.name;
        } else {
            EXPECT_NE(Target(deer), Point(kNotSet, kNotSet)) << c.name;
        }
        EXPECT_EQ(Get(deer, var::_BhvCount), c.countAfter) << c.name;
        if (wolf != nullptr) SetBuiltin(wolf, builtin_var::x, -1000);
    }
}

// A flier's own flight: 1 time in 10 of its reconsiderations it turns about; above the stage it climbs ever
// slower (x 0.98 a step), but at least 0.2 px a step.
TEST_F(NpcStateMachine, AFlierTurnsAboutNowAndThenAndKeepsClimbingAboveTheStage) {
    const struct {
        const char* name;
        double y, speedFreq, draw, vspeed;
        double hspeedAfter, vspeedAfter;
    } cases[] = {
        {"turns about", 320, 30, 10, 0.5, -1, 0.5},
        {"no turn", 320, 30, 10.5, 0.5, 1, 0.5},
        {"reconsiders rarely", 320, 5, 10, 0.5, 1, 0.5},
        {"climbing", 32, 0, 99, -1, 1, -0.98},
        {"sinking turned into climbing", 32, 0, 99, 0.1, 1, -0.2},
        {"climbing at the least", 32, 0, 99, -0.2, 1, -0.2},
    };
    for (const auto& c : cases) {
        CInstance* bird = Deer(320, c.y);
        const std::pair<var::Slot, double> values[] = {
            {var::_UState, kFly}, {var::_NPCSPEEDFREQ, c.speedFreq}, {var::_NPCHSpeed, 1},
            {var::_NPCVSpeed, c.vspeed},
        };
        for (const auto& [slot, value] : values) Var(bird, slot) = value;
        Draw = c.draw;
        EXPECT_EQ(Step(bird), kFly) << c.name;
        EXPECT_EQ(Get(bird, var::_NPCHSpeed), c.hspeedAfter) << c.name;
        EXPECT_EQ(Builtin(bird, builtin_var::hspeed), c.hspeedAfter) << c.name;
        EXPECT_DOUBLE_EQ(Get(bird, var::_NPCVSpeed), c.vspeedAfter) << c.name;
        EXPECT_FLOAT_EQ(static_cast<float>(Builtin(bird, builtin_var::vspeed)), static_cast<float>(c.vspeedAfter))
            << c.name;
    }
}

// A bird of prey carries its catch at its offset, above the board; past -64 left or up, 32 beyond the room's right
// edge or 64 below the stage both leave the board until their resurrection (each put back at its start).
TEST_F(NpcStateMachine, ACarryingFlierTakesItsCatchAlongAndLeavesWithItPastTheEdges) {
    const struct {
        Point at;
        bool leaves;
    } cases[] = {
        {{-65, 320}, true},  {{-64, 320}, false}, {{1569, 320}, true}, {{1568, 320}, false},
        {{320, -65}, true},  {{320, -64}, false}, {{320, 961}, true},  {{320, 960}, false},
    };
    for (const auto& c : cases) {
        CInstance* bird = Deer(640, 480);
        CInstance* prey = Deer(800, 480);
        SetBuiltin(bird, builtin_var::x, c.at.first);
        SetBuiltin(bird, builtin_var::y, c.at.second);
        const std::pair<var::Slot, double> values[] = {
            {var::_UState, kFly}, {var::_Cat, 0x1}, {var::_GrabbedInst, prey->id},
        };
        for (const auto& [slot, value] : values) Var(bird, slot) = value;
        Var(prey, var::_GrabberInst) = bird->id;
        Var(prey, var::_NPCGrabOffsetX) = 4;
        Var(prey, var::_NPCGrabOffsetY) = 16;
        SetBuiltin(prey, builtin_var::speed, 2);
        EXPECT_EQ(Step(bird), kFly) << c.at.first << "," << c.at.second;
        EXPECT_EQ(Builtin(prey, builtin_var::speed), 0) << c.at.first << "," << c.at.second;
        if (c.leaves) {
            EXPECT_EQ(Position(bird), Point(640, 480)) << c.at.first << "," << c.at.second;
            EXPECT_EQ(Position(prey), Point(800, 480)) << c.at.first << "," << c.at.second;
            EXPECT_EQ(Get(bird, var::_GrabbedInst), -4);
            EXPECT_EQ(Get(prey, var::_GrabberInst), -4);
        } else {
            EXPECT_EQ(Position(prey), Point(c.at.first + 4, c.at.second + 16)) << c.at.first << "," << c.at.second;
            EXPECT_EQ(Get(prey, var::_LayerId), -10000);
            EXPECT_EQ(Get(bird, var::_GrabbedInst), prey->id);
            EXPECT_EQ(Get(prey, var::_GrabberInst), bird->id);
        }
    }
}

// Without the carrier bit a flier leaves what it holds where it is.
TEST_F(NpcStateMachine, OnlyABirdOfPreyMovesWhatItHolds) {
    CInstance* bird = Deer(640, 480);
    CInstance* prey = Deer(800, 480);
    Var(bird, var::_UState) = kFly;
    Var(bird, var::_GrabbedInst) = prey->id;
    EXPECT_EQ(Step(bird), kFly);
    EXPECT_EQ(Position(prey), Point(800, 480));
    EXPECT_EQ(Get(prey, var::_LayerId), 0);
}

// A carried flier does not steer itself, not even off the board; leaving the level, any flier keeps its vitals
// full.
TEST_F(NpcStateMachine, ACarriedFlierDoesNotSteerButAnExitingOneKeepsItsVitalsFull) {
    const struct {
        const char* name;
        bool carried, exiting;
        double x, hspeed;
    } cases[] = {
        {"carried off the board, exiting", true, true, -100, 0},
        {"carried off the board", true, false, -100, 0},
        {"free, exiting", false, true, 320, 3},
    };
    for (const auto& c : cases) {
        CInstance* carrier = Deer(640, 480);
        CInstance* bird = Deer(320, 320);
        SetBuiltin(bird, builtin_var::x, c.x);
        const std::pair<var::Slot, double> values[] = {
            {var::_UState, kFly},        {var::_GrabberInst, c.carried ? carrier->id : -4},
            {var::_NPCIsExiting, c.exiting ? 1.0 : 0.0}, {var::_NPCHSpeed, 3},
            {var::_VitalHealth, 50},     {var::_VitalFood, 40}, {var::_VitalHydration, 30},
        };
        for (const auto& [slot, value] : values) Var(bird, slot) = value;
        EXPECT_EQ(Step(bird), kFly) << c.name;
        EXPECT_EQ(Builtin(bird, builtin_var::hspeed), c.hspeed) << c.name;
        EXPECT_EQ(Builtin(bird, builtin_var::x), c.x) << c.name;
        EXPECT_EQ(Get(bird, var::_VitalHealth), c.exiting ? 100 : 50) << c.name;
        EXPECT_EQ(Get(bird, var::_VitalFood), c.exiting ? 100 : 40) << c.name;
        EXPECT_EQ(Get(bird, var::_VitalHydration), c.exiting ? 100 : 30) << c.name;
    }
}

}  // namespace npc_state_machine_test
