#include "game/hud/inventory_tokens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "core/testing/builtin_calls.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/testing/room_builtin_variables.h"
#include "game/testing/vitals_fixture.h"
#include "game/widgets/inventory_token.h"
#include "game_asset_indices.h"

namespace inventory_tokens_test {

using kzl::Value;

constexpr int kPickUpSound = 20;
constexpr int kUseSound = 32;
constexpr int kHealth = 0, kFood = 1, kWater = 2, kSpeed = 5, kSupreme = 7;
constexpr double kTokenX = 124, kTokenY = 500;

// The vitals fixture with objects up to the sparkle (129), in a room at 50 steps a second: the player's animal has
// every vital at 40 and no power-up running. Tokens are made as their Create makes them, at (124, 500).
class InventoryTokens : public game_testing::VitalsTest {
protected:
    void SetUp() override {
        VitalsTest::SetUp();
        while (world.AddObject() < objects::ObjSparkle) {
        }
        kzl::Scope s(Self(), Self(), "test");
        s.SetVar(builtin_var::room_speed, 50);
        Reset();
    }

    // A fresh start for the next case of a table: no token, sparkle or sound, a new animal, nothing logged.
    void Reset() {
        kzl::Scope s(Self(), Self(), "test");
        for (int object : {static_cast<int>(objects::ObjInvToken), static_cast<int>(objects::ObjSparkle)}) {
            fn::instance_destroy(s, object);
        }
        if (player != nullptr && Exists(player)) fn::instance_destroy(s, player->id);
        core_testing::Call("audio_stop_all");
        player = Player(10);
        Var(player, var::_PlayerIsDoomed) = 0;
        for (var::Slot vital : {var::_VitalHealth, var::_VitalFood, var::_VitalHydration}) Var(player, vital) = 40;
        Global(var::Diagn) = 0;
        Global(var::SparkleCountdown) = 0;
        Lines().clear();
    }

    // Made as the scripts make instances, so that its id comes from the same count as the animal's.
    CInstance* Token(double kind, double count, double duration) {
        kzl::Scope s(Self(), Self(), "test");
        const Value id = fn::instance_create_depth(s, kTokenX, kTokenY, 0, objects::ObjInvToken);
        CInstance* token = Instance_FindById(Value_GetInt32(id.Raw()));
        kzl_Object_ObjInvToken_Create_0(token, token);
        Var(token, var::_TokenSpec) = 42 + kind;
        Var(token, var::_TokenIndex) = kind;
        Var(token, var::_TokenCount) = count;
        Var(token, var::_TokenDuration) = duration;
        return token;
    }
    void Use(CInstance* token) {
        RunAs(token, kzl_Script_InventoryConsumeToken, Value(Var(token, var::_TokenIndex)));
    }
    static double Timer(CInstance* animal, int kind) {
        return kzl::Element(Var(animal, var::_PlayerPowerupCountArr), kind).Real();
    }
    static bool Exists(CInstance* instance) {
        return core_testing::Call("instance_exists", {static_cast<double>(instance->id)}).v.real != 0;
    }
    static std::vector<CInstance*> Sparkles() {
        std::vector<CInstance*> found;
        for (CInstance* i = CurrentRoom->activeInstances.first; i != nullptr; i = i->next) {
            if (i->objectIndex == objects::ObjSparkle && Instance_IsActive(i)) found.push_back(i);
        }
        return found;
    }
    // A use that went through: the animal's state is the test's, the token counted down or gone, a sparkle made
    // at the token's place +(10, 8), the use sound heard, the token blocked for round(50 × 1.75) = 88 steps.
    void ExpectUsed(CInstance* token, double countAfter, bool kept) {
        EXPECT_EQ(Exists(token), kept);
        if (kept) {
            EXPECT_EQ(Get(token, var::_TokenCount), countAfter);
            EXPECT_EQ(Get(token, var::_TokenConsumeEnable), 0);
            EXPECT_EQ(token->alarms[0], 88);
        }
        const std::vector<CInstance*> sparkles = Sparkles();
        ASSERT_EQ(sparkles.size(), 1u);
        EXPECT_EQ(sparkles[0]->x, kTokenX + 10);
        EXPECT_EQ(sparkles[0]->y, kTokenY + 8);
        EXPECT_EQ(Number(var::SparkleCountdown), 5);
        EXPECT_EQ(Heard(), std::vector<int>{kUseSound});
        EXPECT_TRUE(errors.All().empty());
    }

    game_testing::RoomBuiltinVariables roomVariables;
    CInstance* player = nullptr;
};

TEST_F(InventoryTokens, TheLastInstantTokenRaisesItsVitalAndGoes) {
    const struct {
        int kind;
        var::Slot vital;
    } cases[] = {{kHealth, var::_VitalHealth}, {kFood, var::_VitalFood}, {kWater, var::_VitalHydration}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Reset();
        CInstance* token = Token(c.kind, 1, 0);
        Use(token);
        EXPECT_EQ(Get(player, c.vital), 100);
        ExpectUsed(token, 0, false);
    }
}

TEST_F(InventoryTokens, ATokenWithUsesLeftStaysAndCountsDown) {
    CInstance* token = Token(kHealth, 3, 0);
    Use(token);
    EXPECT_EQ(Get(player, var::_VitalHealth), 100);
    ExpectUsed(token, 2, true);
}

// A timed kind starts its timer; at once again the cool-down refuses it, and after the cool-down the running timer
// does, though that attempt starts a cool-down of its own.
TEST_F(InventoryTokens, ATimedTokenIsRefusedDuringItsCoolDownAndWhileItsTimerRuns) {
    CInstance* token = Token(kSpeed, 2, 20);
    Use(token);
    EXPECT_EQ(Timer(player, kSpeed), 20);
    ExpectUsed(token, 1, true);

    Use(token);
    EXPECT_EQ(Get(token, var::_TokenCount), 1);
    EXPECT_EQ(Sparkles().size(), 1u);
    EXPECT_EQ(Heard(), std::vector<int>{kUseSound});

    kzl_Object_ObjInvToken_Alarm_0(token, token);
    ASSERT_EQ(Get(token, var::_TokenConsumeEnable), 1);
    token->alarms[0] = -1;
    Use(token);
    EXPECT_EQ(Get(token, var::_TokenCount), 1);
    EXPECT_EQ(Get(token, var::_TokenConsumeEnable), 0);
    EXPECT_EQ(token->alarms[0], 88);
    EXPECT_EQ(Timer(player, kSpeed), 20);
    EXPECT_EQ(Sparkles().size(), 1u);
    EXPECT_EQ(Heard(), std::vector<int>{kUseSound});
}

TEST_F(InventoryTokens, TheLastSupremeTokenFillsTheVitalsStartsItsTimerAndStays) {
    CInstance* token = Token(kSupreme, 1, 20);
    Use(token);
    EXPECT_EQ(Timer(player, kSupreme), 20);
    for (var::Slot vital : {var::_VitalHealth, var::_VitalFood, var::_VitalHydration}) {
        EXPECT_EQ(Get(player, vital), 100) << vital;
    }
    ExpectUsed(token, 0, true);
    // At count 0 it is used no more.
    kzl_Object_ObjInvToken_Alarm_0(token, token);
    Var(player, var::_PlayerPowerupCountArr).SetElement(kSupreme, 0);
    Use(token);
    EXPECT_EQ(Get(token, var::_TokenConsumeEnable), 1);
    EXPECT_EQ(Timer(player, kSupreme), 0);
}

// An unknown kind costs a use like any other; with Diagn on it is also reported.
TEST_F(InventoryTokens, AnUnknownKindIsReportedUnderDiagnosticsAndStillCostsAUse) {
    for (double diagn : {0.0, 1.0}) {
        SCOPED_TRACE(diagn);
        Reset();
        Global(var::Diagn) = diagn;
        Global(var::MsgLog) = 0;
        CInstance* token = Token(9, 2, 0);
        Use(token);
        EXPECT_EQ(Printed("[Diagn: Token Spec Type Not Found: ] [9]"), diagn == 1);
        for (var::Slot vital : {var::_VitalHealth, var::_VitalFood, var::_VitalHydration}) {
            EXPECT_EQ(Get(player, vital), 40) << vital;
        }
        ExpectUsed(token, 1, true);
    }
}

// A token at count 0, a doomed animal, no animal at all (none named, or the one named gone) and a running
// cool-down each leave everything as it was: no cool-down started, no sparkle, no sound, no error.
TEST_F(InventoryTokens, AUseAttemptThatCannotStartChangesNothing) {
    const struct {
        const char* name;
        double count, doomed, enabled, playerInst;
        bool destroyPlayer;
    } cases[] = {
        {"count 0", 0, 0, 1, 0, false},   {"doomed", 2, 1, 1, 0, false},   {"cooling down", 2, 0, 0, 0, false},
        {"no animal", 2, 0, 1, -4, false}, {"animal gone", 2, 0, 1, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        CInstance* token = Token(kHealth, c.count, 0);
        Var(token, var::_TokenConsumeEnable) = c.enabled;
        Var(player, var::_PlayerIsDoomed) = c.doomed;
        if (c.playerInst != 0) Global(var::PlayerInst) = c.playerInst;
        if (c.destroyPlayer) {
            kzl::Scope s(player, player, "test");
            fn::instance_destroy(s);
        }
        Use(token);
        EXPECT_TRUE(Exists(token));
        EXPECT_EQ(Get(token, var::_TokenCount), c.count);
        EXPECT_EQ(Get(token, var::_TokenConsumeEnable), c.enabled);
        EXPECT_EQ(token->alarms[0], -1);
        if (!c.destroyPlayer) {
            EXPECT_EQ(Get(player, var::_VitalHealth), 40);
        }
        EXPECT_TRUE(Sparkles().empty());
        EXPECT_TRUE(Heard().empty());
        EXPECT_TRUE(errors.All().empty());
    }
}

}  // namespace inventory_tokens_test
