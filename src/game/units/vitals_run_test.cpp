// A headless run of a meal: the player's animal stands on a fruit and the controller's step has it eat once.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/game_code.h"
#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/sound_room_game.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_member.h"
#include "game/units/vitals.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"
#include "world/object.h"

namespace vitals_run_test {

using kzl::Value;

// The sound expected for a meal of family 11. MealGame also passes it to SoundRoomGame as the
// highest sound index, so a larger value here makes the built game larger too.
constexpr int kFruitSound = 17;

// The fruit's id, handed from FruitCreate to ControllerStep through a global because event
// functions take just self and other.
Value g_fruit;
std::vector<double> g_meals;  // the player's gain of each meal, then its food after it

void ControllerCreate(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjController_Create_0");
    game_testing::StartSoundGame(s);
}

// The meal happens once, in the first step.
void ControllerStep(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjController_Step_0");
    // An entry in g_meals means the meal is done. Without this guard each further frame would feed
    // the player again and add two more numbers.
    if (!g_meals.empty()) return;
    const Value player = s.Global(var::PlayerInst);
    g_meals.push_back(kzl::CallScript(s, kzl_Script_UpdateUnitFood, player, g_fruit).Real());
    g_meals.push_back(kzl::Member(player, var::_VitalFood).Real());
}

// Food starts at 50 to leave room for a gain; at 100 the meal would gain nothing and sound
// different.
void PlayerCreate(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjPlayer_Create_0");
    s.Global(var::PlayerInst) = s.Var(builtin_var::id);
    s.Self(var::_UnitType) = unit::kPlayerKind;
    s.Self(var::_Cat) = 0;
    for (var::Slot vital : {var::_VitalHealth, var::_VitalHydration}) s.Self(vital) = 100;
    s.Self(var::_VitalFood) = 50;
}

void FruitCreate(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjFruit_Create_0");
    g_fruit = s.Var(builtin_var::id);
    s.Self(var::_UnitType) = unit::kUnitKind;
    s.Self(var::_Cat) = Value::Int64(unit::kImmobileFood);
    s.Self(var::_Fam) = 11;
    s.Self(var::_ScorePart) = 20;
    for (var::Slot vital : {var::_VitalHealth, var::_VitalFood, var::_VitalHydration}) s.Self(vital) = 100;
}

// The last number of each ObjectEvent in MealGame is an index into this table, so the order of the
// rows must match those numbers.
constexpr CompiledFunction kFunctions[] = {
    {"kzl_Object_ObjController_Create_0", ControllerCreate, nullptr},
    {"kzl_Object_ObjController_Step_0", ControllerStep, nullptr},
    {"kzl_Object_ObjPlayer_Create_0", PlayerCreate, nullptr},
    {"kzl_Object_ObjFruit_Create_0", FruitCreate, nullptr},
};

// Sounds 0 to 17, and the player's animal and the fruit on the same spot.
std::vector<uint8_t> MealGame() {
    using datafile::ObjectEvent;
    using game_testing::BlockObject;
    datafile::RoomInfo room = TestRoom("room0", {0, 1, 2}, 100001);
    // Starts at 1 because instance 0 is the controller, which needs no shared spot.
    for (size_t i = 1; i < room.instances.size(); ++i) {
        room.instances[i].x = 20;
        room.instances[i].y = 20;
    }
    return game_testing::SoundRoomGame(
        {BlockObject("ObjController", -1, {ObjectEvent{EVENT_CREATE, 0, 0}, ObjectEvent{EVENT_STEP, 0, 1}}),
         BlockObject("ObjPlayer", -1, {ObjectEvent{EVENT_CREATE, 0, 2}}),
         BlockObject("ObjFruit", -1, {ObjectEvent{EVENT_CREATE, 0, 3}})},
        room, kFruitSound);
}

class VitalsRun : public game_testing::NullAudioRun {
protected:
    void SetUp() override {
        game_testing::RunFunctions = kFunctions;
        // The globals outlive a test, and a leftover meal would make ControllerStep return at
        // once.
        g_meals.clear();
        g_fruit = Value();
        NullAudioRun::SetUp();
    }
};

// The fruit's bite value of 20 feeds half, so the gain is 10 and food goes from 50 to 60. Three
// frames run the step again after the meal, which shows that it neither eats nor sounds twice.
TEST_F(VitalsRun, ThePlayerEatingAFruitGainsHalfItsBiteAndIsHeardOnce) {
    RunnerHarness harness(MealGame(), game_testing::RunLink, {"-headless"});
    ASSERT_TRUE(harness.Started());
    harness.RunFrames(3);
    EXPECT_EQ(g_meals, (std::vector<double>{10, 60}));
    EXPECT_EQ(Heard(), std::vector<int>{kFruitSound});
    harness.End();
}

}  // namespace vitals_run_test
