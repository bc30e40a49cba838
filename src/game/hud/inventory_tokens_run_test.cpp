// The game's own data file run headless: power-ups picked up in the game room become tokens, whose Create and
// timers run as the game links them, and a token used gives the player's animal its effect.
#include "game/hud/inventory_tokens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "game/game_variables.h"
#include "game/legacy/object_depths.h"
#include "game/testing/builtin_recorder.h"
#include "game/testing/game_room.h"
#include "game/testing/held_tokens.h"
#include "game/testing/room_instances.h"
#include "game/utility/sound_channels.h"
#include "game_asset_indices.h"

namespace inventory_tokens_run_test {

using game_testing::InstancesOf;
using kzl::Value;

// A "Food" and a "Health" power-up as the species give them.
constexpr game_testing::TakenPowerup kFood{44, 1, 0, -4};
constexpr game_testing::TakenPowerup kHealth{46, 0, 0, -4};

class InventoryTokensRun : public game_testing::GameRoomTest {
protected:
    void SetUp() override {
        GameRoomTest::SetUp();
        kzl::Scope s(controller, controller, "test");
        kzl::CallScript(s, kzl_Script_SetSound, 100);
    }

    bool PickUp(const game_testing::TakenPowerup& p) { return game_testing::TakePowerup(controller, p); }
    static double Get(CInstance* instance, var::Slot slot) { return Value(kzl::Slot(instance, slot)).Real(); }
    static std::vector<std::string> Sounds(const std::vector<std::string>& calls, int sound) {
        std::vector<std::string> found;
        for (const std::string& call : calls) {
            if (call.starts_with("audio_play_sound(" + std::to_string(sound) + ",")) found.push_back(call);
        }
        return found;
    }
};

// A second pick-up of a spec counts up its token; the tenth is lost at 9 though it still goes and is heard.
TEST_F(InventoryTokensRun, PickUpsOfOneSpecCountUpOneFlashingToken) {
    game_testing::BuiltinRecorder recorder({}, {"audio_play_sound"});
    EXPECT_TRUE(PickUp(kFood));
    std::vector<CInstance*> tokens = InstancesOf(objects::ObjInvToken);
    ASSERT_EQ(tokens.size(), 1u);
    CInstance* token = tokens[0];
    EXPECT_EQ(Get(token, var::_TokenCount), 1);
    EXPECT_EQ(Get(token, var::_TokenSpec), 44);
    EXPECT_EQ(Get(token, var::_TokenIndex), 1);
    EXPECT_EQ(Get(token, var::_TokenDuration), 0);
    EXPECT_EQ(Get(token, var::_TokenColor), -4);
    EXPECT_EQ(Get(token, var::_TokenConsumeEnable), 1);
    EXPECT_EQ(Get(token, var::_TokenFlashing), 1);
    EXPECT_EQ(Get(token, var::_TokenAlpha), 1);
    EXPECT_EQ(Get(token, var::_TokenTimeout), 88);
    EXPECT_EQ(token->alarms[1], 88);
    EXPECT_EQ(Sounds(recorder.Take(), 20).size(), 1u);

    EXPECT_TRUE(PickUp(kFood));
    EXPECT_EQ(InstancesOf(objects::ObjInvToken), tokens);
    EXPECT_EQ(Get(token, var::_TokenCount), 2);
    for (int i = 3; i <= 10; ++i) EXPECT_TRUE(PickUp(kFood)) << i;
    EXPECT_EQ(InstancesOf(objects::ObjInvToken), tokens);
    EXPECT_EQ(Get(token, var::_TokenCount), 9);
    EXPECT_EQ(Sounds(recorder.Take(), 20).size(), 9u);

    // The flash ends with the token's alarm 1.
    harness->RunFrames(87);
    EXPECT_EQ(Get(token, var::_TokenFlashing), 1);
    harness->RunFrames(2);
    EXPECT_EQ(Get(token, var::_TokenFlashing), 0);
}

TEST_F(InventoryTokensRun, EachSpecHasATokenOfItsOwn) {
    PickUp(kFood);
    PickUp(kHealth);
    PickUp(kFood);
    const std::vector<CInstance*> tokens = InstancesOf(objects::ObjInvToken);
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(Get(tokens[0], var::_TokenSpec), 44);
    EXPECT_EQ(Get(tokens[0], var::_TokenCount), 2);
    EXPECT_EQ(Get(tokens[1], var::_TokenSpec), 46);
    EXPECT_EQ(Get(tokens[1], var::_TokenIndex), 0);
    EXPECT_EQ(Get(tokens[1], var::_TokenCount), 1);
}

// A deer is the player's animal; its Health token, used, heals it, sparkles beside the token and goes.
TEST_F(InventoryTokensRun, AUsedTokenHealsTheAnimalAndItsCoolDownEnds) {
    kzl::Scope s(controller, controller, "test");
    const Value id = kzl::CallScript(s, kzl_Script_instance_create, 512, 300, objects::ObjDeer);
    CInstance* deer = Instance_FindById(Value_GetInt32(id.Raw()));
    ASSERT_NE(deer, nullptr);
    game_testing::BuildGameRoomBoard(s);
    game_testing::GiveSenses(deer);
    game_testing::MakePlayersAnimal(deer);
    kzl::Slot(deer, var::_VitalHealth) = 30;
    PickUp(kHealth);
    PickUp(kHealth);
    CInstance* token = InstancesOf(objects::ObjInvToken).at(0);
    token->x = 124;
    token->y = 500;

    game_testing::BuiltinRecorder recorder({}, {"audio_play_sound"});
    kzl::Scope t(token, token, "test");
    kzl::CallScript(t, kzl_Script_InventoryConsumeToken, 0);
    EXPECT_EQ(Get(deer, var::_VitalHealth), 100);
    EXPECT_EQ(Get(token, var::_TokenCount), 1);
    const std::vector<CInstance*> sparkles = InstancesOf(objects::ObjSparkle);
    ASSERT_EQ(sparkles.size(), 1u);
    EXPECT_EQ(sparkles[0]->x, 134);
    EXPECT_EQ(sparkles[0]->y, 508);
    EXPECT_EQ(Sounds(recorder.Take(), 32).size(), 1u);

    // Blocked for 88 steps, then alarm 0 makes it usable again.
    EXPECT_EQ(Get(token, var::_TokenConsumeEnable), 0);
    harness->RunFrames(89);
    EXPECT_EQ(Get(token, var::_TokenConsumeEnable), 1);
}

}  // namespace inventory_tokens_run_test
