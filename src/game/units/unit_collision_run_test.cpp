// A headless run of the player's animal walking into the level's exit: two units (16 x 16 blocks) whose collision
// event is the units' own, the player's animal moving right at 4 pixels a step into the port 40 pixels ahead.
#include "game/units/unit_collision.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/room_instances.h"
#include "game/testing/sound_room_game.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_parent_events.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"
#include "world/object.h"

namespace unit_collision_run_test {

using kzl::Value;

constexpr int kObjTestUnit = 1, kObjTestPlayer = 2, kObjTestExit = 3;
constexpr int kClosedExitSound = 30;
constexpr int kExitScore = 1000;

double g_playerScore = 0;

void ControllerCreate(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjController_Create_0");
    game_testing::StartSoundGame(s);
    s.Global(var::LevelExitScoreRequired) = kExitScore;
    s.Global(var::LevelExitKeysCount) = 0;
    s.Global(var::LevelExitKeysRequired) = 0;
}

// What both units have: healthy, out of any period, staying on the board, at peace, with empty lists.
void UnitValues(kzl::Scope& s) {
    for (var::Slot vital : {var::_VitalHealth, var::_VitalFood, var::_VitalHydration}) s.Self(vital) = 100;
    for (var::Slot zero : {var::_InactiveCount, var::_InactiveType, var::_InactiveAnim, var::_NPCIsExiting,
                           var::_AggressivePerc, var::_PlayerTransition, var::_SignalNPCAtNest}) {
        s.Self(zero) = 0;
    }
    for (var::Slot list : {var::_PreyList, var::_PredList, var::_EnemyList}) s.Self(list) = fn::ds_list_create(s);
}

// The player's animal takes the exit for prey, as the level makes it.
void PlayerCreate(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjTestPlayer_Create_0");
    UnitValues(s);
    s.Global(var::PlayerInst) = s.Var(builtin_var::id);
    s.Self(var::_UnitType) = unit::kPlayerKind;
    s.Self(var::_Cat) = 0;
    s.Self(var::_Fam) = 0;
    s.Self(var::_PlayerScore) = g_playerScore;
    fn::ds_list_add(s, s.Self(var::_PreyList), kObjTestExit);
    s.SetVar(builtin_var::hspeed, 4);
}

void ExitCreate(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjTestExit_Create_0");
    UnitValues(s);
    s.Self(var::_UnitType) = unit::kUnitKind;
    s.Self(var::_Cat) = Value::Int64(unit::kImmobileFood | 0x4000);
    s.Self(var::_Fam) = 1;
}

constexpr CompiledFunction kFunctions[] = {
    {"kzl_Object_ObjController_Create_0", ControllerCreate, nullptr},
    {"kzl_Object_ObjParentUnit_Collision_512be3c5_42b2_4949_9da5_b453331e3630",
     kzl_Object_ObjParentUnit_Collision_512be3c5_42b2_4949_9da5_b453331e3630, nullptr},
    {"kzl_Object_ObjTestPlayer_Create_0", PlayerCreate, nullptr},
    {"kzl_Object_ObjTestExit_Create_0", ExitCreate, nullptr},
};

// Sounds 0 to 30; the player's animal at (0, 20) and the exit at (40, 20).
std::vector<uint8_t> ExitGame() {
    using datafile::ObjectEvent;
    using game_testing::BlockObject;
    datafile::RoomInfo room = TestRoom("room0", {0, kObjTestPlayer, kObjTestExit}, 100001);
    room.instances[1].x = 0;
    room.instances[1].y = 20;
    room.instances[2].x = 40;
    room.instances[2].y = 20;
    return game_testing::SoundRoomGame({BlockObject("ObjController", -1, {ObjectEvent{EVENT_CREATE, 0, 0}}),
                                        BlockObject("ObjTestUnit", -1, {ObjectEvent{EVENT_COLLISION, kObjTestUnit, 1}}),
                                        BlockObject("ObjTestPlayer", kObjTestUnit, {ObjectEvent{EVENT_CREATE, 0, 2}}),
                                        BlockObject("ObjTestExit", kObjTestUnit, {ObjectEvent{EVENT_CREATE, 0, 3}})},
                                       room, kClosedExitSound);
}

class UnitCollisionRun : public game_testing::NullAudioRun {
protected:
    void SetUp() override {
        game_testing::RunFunctions = kFunctions;
        NullAudioRun::SetUp();
    }
    static double Get(CInstance* unit, var::Slot slot) { return Value(kzl::Slot(unit, slot)).Real(); }
};

// The player's animal crosses the port in a few steps, every one of them an encounter: a closed exit is heard once
// (the low channel does not repeat a sound that plays), an open one is left through; neither touches anything else.
TEST_F(UnitCollisionRun, ThePlayerWalkingIntoTheExitHearsItClosedOrLeavesThroughIt) {
    const struct {
        const char* name;
        double score, transition;
        std::vector<int> heard;
    } cases[] = {
        {"closed", 0, 0, {kClosedExitSound}},
        {"open", kExitScore, 2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_playerScore = c.score;
        RunnerHarness harness(ExitGame(), game_testing::RunLink, {"-headless"});
        ASSERT_TRUE(harness.Started());
        harness.RunFrames(12);
        const std::vector<CInstance*> players = game_testing::InstancesOf(kObjTestPlayer);
        const std::vector<CInstance*> exits = game_testing::InstancesOf(kObjTestExit);
        ASSERT_EQ(players.size(), 1u);
        ASSERT_EQ(exits.size(), 1u);
        CInstance* player = players[0];
        CInstance* exit = exits[0];
        EXPECT_GT(player->x, exit->x);  // it went over the port
        EXPECT_EQ(Get(player, var::_PlayerTransition), c.transition);
        EXPECT_EQ(Heard(), c.heard);
        for (CInstance* unit : {player, exit}) {
            EXPECT_EQ(Get(unit, var::_InactiveCount), 0);
            EXPECT_EQ(Get(unit, var::_VitalHealth), 100);
            EXPECT_EQ(Get(unit, var::_VitalFood), 100);
            EXPECT_EQ(Get(unit, var::_VitalHydration), 100);
            EXPECT_EQ(unit->alarms[11], -1);
        }
        EXPECT_EQ(Get(exit, var::_PlayerTransition), 0);
        EXPECT_EQ(Get(player, var::_PlayerScore), c.score);
        harness.End();
    }
}

}  // namespace unit_collision_run_test
