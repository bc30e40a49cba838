// A predator and its prey deciding in a running room: a board of 48 x 30 free cells in a 1536 x 960 room under view
// 0 of 1024 x 600, the player's animal far off in a corner. Each unit's own step does the part of the unit step
// cycle the decision needs, so the run needs none of the unit parent's set-up: its cell signal, its programme's and
// processes' count-downs and its turn, then UnitStepNPC, whose result goes to SetUState. random(n) answers n / 2,
// so every chance of at least 50 per cent comes up and every rarer one fails; the other draws come from the seeded
// generator.
#include "game/units/npc_state_machine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/pathfinding/path_finder_grid.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/room_and_objects.h"
#include "game/testing/weighted_board.h"
#include "game/testing/replaced_builtins.h"
#include "game/units/behaviour_programme.h"
#include "game/units/board_queries.h"
#include "game/units/unit_processes.h"
#include "game/units/unit_parent_events.h"
#include "game/units/unit_state_machine.h"
#include "game/units/unit_tree.h"
#include "game_asset_indices.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"
#include "world/object.h"

namespace npc_state_machine_run_test {

using kzl::Value;

constexpr int kObjReserve = 0, kObjController = 1, kObjPlayer = 5, kObjHunter = 6, kObjPrey = 7;
constexpr int kPlayerId = 100002, kHunterId = 100003, kPreyId = 100004;
constexpr int kWidth = 48, kHeight = 30;
constexpr double kStageTop = 64, kStageBottom = 896;
constexpr double kNotSet = 999999999;
// The prey sees 512 px: its flee box reaches 256 px each way, beyond the three cells its weighted move senses.
constexpr double kPreyVision = 512;

// One decision of the prey: where it and the hunter stood, whether it came to a decision with no long target,
// what it sensed, which target it took and whether a threat or a chase ran.
struct Decision {
    double x, y, hunterX, hunterY;
    bool longTargetUnset;
    double sensed, targetX, targetY;
    bool running;
};
std::vector<Decision> Decisions;
int Steps = 0;
std::optional<game_testing::ReplacedBuiltins> Halved;

void HalfOfRange(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, argc > 0 ? Value_GetReal(&args[0]) / 2 : 0);
}

void ControllerCreate(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjTestController_Create_0");
    fn::random_set_seed(s, 7);
    Halved.emplace();
    Halved->Replace("random", HalfOfRange);
    game_testing::DeclareFreeBoard(s, kWidth, kHeight);
    game_testing::SetSpiralCore(s.Global(var::SpiralArr));
    const std::pair<var::Slot, double> globals[] = {
        {var::MsgLog, 2},
        {var::LogOnFile, 0},
        {var::RoomHeartBeat, 0},
        {var::HeartBeat, 1},
        {var::CfgStatStartTime, 0},
        {var::Diagn, 0},
        {var::Debug, 0},
        {var::DebugObj, -4},
        {var::GState, 1},
        {var::CfgMode, 1},
        {var::CfgGameSpeed, 0},
        {var::CfgIdlePlay, 0},
        {var::IsGameTrainMode, 0},
        {var::AIDiversity, 0},
        {var::PlayerInst, kPlayerId},
        {var::StageLeft, 0},
        {var::StageTop, kStageTop},
        {var::StageRight, kWidth * 32 - 32},
        {var::StageBottom, kStageBottom},
        {var::RoomLeft, 0},
        {var::RoomRight, kWidth * 32},
        {var::ViewWidth, 1024},
        {var::ViewHeight, 600},
        {var::RoomViewWidth, 1024},
        {var::SpiralMaxCore, 9},
        {var::SpiralMax, 9},
        {var::SPEED_ZERO, 0},
        {var::SPEED_MOLASS, 0.125},
        {var::SPEED_SLUG, 0.25},
        {var::SPEED_SLOW, 0.5},
        {var::SPEED_WALK, 1},
        {var::SPEED_RUN, 2},
        {var::SPEED_FAST, 4},
        {var::LevelExitScoreRequired, 1e9},
        {var::LevelExitKeysCount, 0},
        {var::LevelExitKeysRequired, 0},
        {var::LevelBlend, -4},
    };
    for (const auto& [slot, value] : globals) s.Global(slot) = value;
}

// The parent's defaults, then the species: what it eats and what eats it, how far it sees and senses (the survival
// grid of 3 cells each way), its speed class and a programme of moving about.
void UnitCreate(kzl::Scope& s, int preyKind, int predatorKind, double vision, double speedClass) {
    fn::event_inherited(s);
    if (preyKind >= 0) fn::ds_list_add(s, s.Self(var::_PreyList), preyKind);
    if (predatorKind >= 0) fn::ds_list_add(s, s.Self(var::_PredList), predatorKind);
    s.Self(var::_Vision) = vision;
    s.Self(var::_Sense) = 3;
    s.Self(var::_SurvGrid) = fn::ds_grid_create(s, 7, 7);
    s.Self(var::_XSpeed) = speedClass;
    s.Self(var::_YSpeed) = speedClass;
    s.Self(var::_Tag) = fn::object_get_name(s, s.Var(builtin_var::object_index));
    kzl::CallScript(s, kzl_Script_SetUnitBehavior, 4, 10);
}

void PlayerCreate(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjTestPlayer_Create_0");
    UnitCreate(s, -1, -1, 256, 1);
    s.Self(var::_UnitType) = 1;
    s.Self(var::_PlayerPredCount) = 0;
    s.Self(var::_PlayerEnemyCount) = 0;
    s.Self(var::_PlayerScore) = 0;
    s.Self(var::_PlayerIsDoomed) = 0;
}

void HunterCreate(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjTestHunter_Create_0");
    UnitCreate(s, kObjPrey, -1, 512, 2);
}

void PreyCreate(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjTestPrey_Create_0");
    UnitCreate(s, -1, kObjHunter, kPreyVision, 1);
}

// A count-down that ends its process when it runs out.
void CountDown(kzl::Scope& s, var::Slot count, CompiledScript end) {
    if (!(s.Self(count) > 0)) return;
    s.Self(count) = Value(s.Self(count)) - 1;
    if (s.Self(count) == 0) kzl::CallScript(s, end, false);
}

void UnitStep(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjTestUnit_Step_0");
    s.Self(var::_SignalSnapped) = kzl::CallScript(s, kzl_Script_GetUnitSnapped);
    if (s.Self(var::_BhvCountMax) > 0 && s.Self(var::_BhvCount) > 0) {
        s.Self(var::_BhvCount) = Value(s.Self(var::_BhvCount)) - 1;
    }
    CountDown(s, var::_NPCThreatCountDown, kzl_Script_SetThreatProcess);
    CountDown(s, var::_NPCChaseCountDown, kzl_Script_SetChaseProcess);
    if (s.Self(var::_SynchCount) > 0) s.Self(var::_SynchCount) = Value(s.Self(var::_SynchCount)) - 1;
    s.Self(var::_SignalNewTurn) = s.Self(var::_SynchCount) == 0 ? 1 : 0;
    if (s.Self(var::_SynchCount) == 0) s.Self(var::_SynchCount) = s.Self(var::_SynchCountMax);

    const bool prey = s.Var(builtin_var::id) == kPreyId;
    Decision d{};
    if (prey) {
        d.x = s.Var(builtin_var::x).Real();
        d.y = s.Var(builtin_var::y).Real();
        d.hunterX = kzl::TargetVar(kHunterId, builtin_var::x).Real();
        d.hunterY = kzl::TargetVar(kHunterId, builtin_var::y).Real();
        d.longTargetUnset = s.Self(var::_LTargetX) == kNotSet;
        s.Global(var::ArrXY) = 0;
        ++Steps;
    }
    kzl::CallScript(s, kzl_Script_SetUState, kzl::CallScript(s, kzl_Script_UnitStepNPC));
    // A decision whose target a break-out replaced is left out.
    if (!prey || s.Self(var::_SignalTargX) == kNotSet || s.Global(var::ArrXY) != 0) return;
    d.sensed = Value(s.Self(var::_SignalNearPredInst)).Real();
    d.targetX = Value(s.Self(var::_SignalTargX)).Real();
    d.targetY = Value(s.Self(var::_SignalTargY)).Real();
    d.running = Value(s.Self(var::_SignalThreatRecently)) || Value(s.Self(var::_SignalChaseRecently));
    Decisions.push_back(d);
}

void DoesNothing(CInstance*, CInstance*) {}

constexpr CompiledFunction kFunctions[] = {
    {"kzl_Object_ObjTestController_Create_0", ControllerCreate, nullptr},
    {"kzl_Object_ObjTestPlayer_Create_0", PlayerCreate, nullptr},
    {"kzl_Object_ObjTestHunter_Create_0", HunterCreate, nullptr},
    {"kzl_Object_ObjTestPrey_Create_0", PreyCreate, nullptr},
    {"kzl_Object_ObjTestUnit_Step_0", UnitStep, nullptr},
    {"kzl_Object_ObjTestUnit_Draw_0", DoesNothing, nullptr},
    {"kzl_Object_ObjTestPlayer_Step_0", DoesNothing, nullptr},
    {"kzl_Object_ObjGrandParent_Create_0", kzl_Object_ObjGrandParent_Create_0, nullptr},
    {"kzl_Object_ObjGrandParent_PreCreate_0", kzl_Object_ObjGrandParent_PreCreate_0, nullptr},
    {"kzl_Object_ObjParentUnit_PreCreate_0", kzl_Object_ObjParentUnit_PreCreate_0, nullptr},
    {"kzl_Object_ObjParentUnit_Create_0", kzl_Object_ObjParentUnit_Create_0, nullptr},
    {"kzl_Object_ObjParentUnit_Destroy_0", kzl_Object_ObjParentUnit_Destroy_0, nullptr},
    {"kzl_Object_ObjParentUnit_Other_10", kzl_Object_ObjParentUnit_Other_10, nullptr},
};

std::vector<uint8_t> HuntGame() {
    using datafile::ObjectEvent;
    using game_testing::TestObject;
    // A unit of the test: its Create, the test's step, and no drawing.
    auto unitKind = [](const char* name, int32_t create, int32_t step) {
        return TestObject(name, objects::ObjParentUnit, 0,
                          {ObjectEvent{EVENT_CREATE, 0, create}, ObjectEvent{EVENT_STEP, 0, step},
                           ObjectEvent{EVENT_DRAW, 0, 5}});
    };
    TestGame game;
    game.header.roomOrder = {0};
    game.objects.resize(113);
    game.objects[kObjReserve] = TestObject("ObjInvisibleBlockReserve", -1, -1, {});
    game.objects[kObjController] = TestObject("ObjTestController", -1, -1, {ObjectEvent{EVENT_CREATE, 0, 0}});
    game.objects[kObjPlayer] = unitKind("ObjTestPlayer", 1, 6);
    game.objects[kObjHunter] = unitKind("ObjTestHunter", 2, 4);
    game.objects[kObjPrey] = unitKind("ObjTestPrey", 3, 4);
    game.objects[objects::ObjGrandParent] = TestObject("ObjGrandParent", -1, -1,
                                               {ObjectEvent{EVENT_CREATE, 0, 7}, ObjectEvent{EVENT_PRE_CREATE, 0, 8}});
    game.objects[objects::ObjParentBlock] = TestObject("ObjParentBlock", objects::ObjGrandParent, -1, {});
    game.objects[objects::ObjParentDeco] = TestObject("ObjParentDeco", objects::ObjGrandParent, -1, {});
    game.objects[objects::ObjParentUnit] = TestObject(
        "ObjParentUnit", objects::ObjGrandParent, -1,
        {ObjectEvent{EVENT_PRE_CREATE, 0, 9}, ObjectEvent{EVENT_CREATE, 0, 10}, ObjectEvent{EVENT_DESTROY, 0, 11},
         ObjectEvent{EVENT_OTHER, 10, 12}});
    game.objects[110] = TestObject("ObjAnimatedUnitTarget", -1, -1, {});
    game.objects[112] = TestObject("ObjBonus", -1, -1, {});
    // The hunter 7 cells right of the prey: within its own reach for prey, and within the prey's flee box.
    const datafile::RoomInfo room =
        game_testing::ViewedRoom({kObjController, kObjPlayer, kObjHunter, kObjPrey}, 100001, kWidth * 32,
                                 kHeight * 32, {{0, 0}, {1440, 864}, {864, 480}, {640, 480}});
    game_testing::RunFunctions = kFunctions;
    return TestGame_BuildWithBlockSprite(game, room);
}

TEST(NpcStateMachineRun, APreyFleesUpAndToTheLeftOfAPredatorInItsFleeBox) {
    Decisions.clear();
    Steps = 0;
    RunnerHarness harness(HuntGame(), game_testing::RunLink, {"-headless"});
    ASSERT_TRUE(harness.Started()) << harness.ConsoleLog();
    harness.RunFrames(500);
    Halved.reset();
    const std::string log = harness.ConsoleLog();
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
    harness.End();
    EXPECT_EQ(Steps, 500);

    // Decisions with no long target and no threat or chase, the hunter sensed within 256 px both ways.
    const double reach = kPreyVision / 2;
    int fled = 0;
    for (const Decision& d : Decisions) {
        if (!d.longTargetUnset || d.running || d.sensed != kHunterId) continue;
        if (std::abs(d.hunterX - d.x) > reach || std::abs(d.hunterY - d.y) > reach) continue;
        ++fled;
        EXPECT_EQ(d.targetX, std::clamp(d.x - reach, 0.0, kWidth * 32.0)) << d.x << "," << d.y;
        EXPECT_EQ(d.targetY, std::clamp(d.y - reach, kStageTop, kStageBottom)) << d.x << "," << d.y;
    }
    EXPECT_GT(fled, 0) << Decisions.size() << " decisions";
}

}  // namespace npc_state_machine_run_test
