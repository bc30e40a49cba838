// The inventory tokens in the game's own data file, run headless in the game room with a deer as the player's
// animal: power-ups picked up become tokens in the slots of their kinds, drawn ready (count, digit key, fading flash)
// or spent (greyed, with the pie of a timed kind's run), used by a click under the pointer, and gone when spent.
#include "game/widgets/inventory_token.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/hud/inventory_tokens.h"
#include "game/testing/builtin_recorder.h"
#include "game/testing/game_room.h"
#include "game/testing/held_tokens.h"
#include "game/testing/pushed_input.h"
#include "game/testing/room_instances.h"
#include "game/units/player_animal.h"
#include "game/utility/sound_channels.h"
#include "game/utility/view_geometry.h"
#include "game_asset_indices.h"

namespace inventory_token_run_test {

using game_testing::InstancesOf;
using kzl::Value;

// The food's icon shows as 45 to an animal that is no carnivore.
constexpr game_testing::TakenPowerup kFood{44, 1, 0, -4};
constexpr game_testing::TakenPowerup kAttack{42, 3, 20, -4};
constexpr game_testing::TakenPowerup kDefense{43, 4, 20, -4};

constexpr int kSlotStep = 48 + 15;  // the token's own sprite is 48 pixels wide
constexpr int kPink = 255 | 182 << 8 | 193 << 16;

class InventoryTokenRun : public game_testing::GameRoomTest {
protected:
    void SetUp() override {
        GameRoomTest::SetUp();
        kzl::Scope s(controller, controller, "test");
        kzl::CallScript(s, kzl_Script_SetSound, 0);
        deer = game_testing::CreateInstance(controller, objects::ObjDeer, 512, 300);
        ASSERT_NE(deer, nullptr);
        game_testing::BuildGameRoomBoard(s);
        game_testing::GiveSenses(deer);
        game_testing::MakePlayersAnimal(deer);
        SetGlobal(var::GState, 1);
        SetGlobal(var::KeyboardOdometer, 0);
    }

    // The power-up collected by the player's animal; answers the token that holds its kind.
    CInstance* PickUp(const game_testing::TakenPowerup& p) {
        game_testing::TakePowerup(controller, p);
        return Token(p.kind);
    }
    static CInstance* Token(double kind) {
        for (CInstance* token : InstancesOf(objects::ObjInvToken)) {
            if (Get(token, var::_TokenIndex) == kind) return token;
        }
        return nullptr;
    }
    static double Get(CInstance* instance, var::Slot slot) { return Value(kzl::Slot(instance, slot)).Real(); }
    double RunLeft(int kind) { return kzl::Element(kzl::Slot(deer, var::_PlayerPowerupCountArr), kind).Real(); }
    void SetRunLeft(int kind, double left) { kzl::Slot(deer, var::_PlayerPowerupCountArr).SetElement(kind, left); }

    // Where the slot of a kind lies in the room now.
    double SlotX(int kind) {
        kzl::Scope s(controller, controller, "test");
        return Value(kzl::CallScript(s, kzl_Script_VX, 124 + kSlotStep * kind)).Real();
    }
    double SlotY() {
        kzl::Scope s(controller, controller, "test");
        return Value(kzl::CallScript(s, kzl_Script_VY, s.Var(builtin_var::room_height) - 48 - 20)).Real();
    }

    // The drawing calls of one frame that start at the named corner, in order.
    static std::vector<std::string> DrawnAt(const std::vector<std::string>& calls, double x, double y) {
        const std::string corner = ", " + Number(x) + ", " + Number(y);
        std::vector<std::string> found;
        for (const std::string& call : calls) {
            if (call.find(corner) != std::string::npos) found.push_back(call);
        }
        return found;
    }
    // A call as the recorder writes it down.
    static std::string Call(const std::string& name, std::initializer_list<std::string> args) {
        std::string call = name + "(";
        for (const std::string& arg : args) call += (call.back() == '(' ? "" : ", ") + arg;
        return call + ")";
    }
    static std::string Number(double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.10g", v);
        return text;
    }
    static bool Has(const std::vector<std::string>& calls, const std::string& call) {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    std::vector<std::string> OneFrame() {
        game_testing::BuiltinRecorder recorder({"draw_sprite", "draw_sprite_ext", "draw_text"});
        harness->RunFrames(1);
        return recorder.Take();
    }

    CInstance* deer = nullptr;
};

// Food in slot 1 and Defense in slot 4, with the slots between left empty; one pick-up shows no count, ten show 9,
// and the keyboard player's slot (with the digit key) comes only past 35 keyboard uses.
TEST_F(InventoryTokenRun, TokensTakeTheirKindsSlotsAndShowTheirCounts) {
    CInstance* food = PickUp(kFood);
    CInstance* defense = PickUp(kDefense);
    ASSERT_NE(food, nullptr);
    ASSERT_NE(defense, nullptr);
    std::vector<std::string> calls = OneFrame();
    EXPECT_EQ(food->x, SlotX(1));
    EXPECT_EQ(food->y, SlotY());
    EXPECT_EQ(defense->x, SlotX(4));
    EXPECT_EQ(defense->y, SlotY());
    const double x = SlotX(1), y = SlotY();
    const std::string left = Number(x), top = Number(y);
    // The flash has faded by one step of 1/88 in the first frame drawn.
    const std::vector<std::string> once = {
        Call("draw_sprite", {"234", "0", left, top}),
        Call("draw_sprite_ext", {"234", "0", left, top, "1", "1", "0", "65535", Number(1.0 - 1.0 / 88)}),
    };
    EXPECT_EQ(DrawnAt(calls, x, y), once);
    const std::vector<std::string> icon = {Call("draw_sprite", {"45", "0", Number(x + 10), Number(y + 16)})};
    EXPECT_EQ(DrawnAt(calls, x + 10, y + 16), icon);
    EXPECT_TRUE(DrawnAt(calls, x + 1, y + 1).empty()) << "no count for one use";

    for (const double odometer : {35.0, 36.0}) {
        SetGlobal(var::KeyboardOdometer, odometer);
        for (int i = 0; i < 10; ++i) PickUp(kFood);
        EXPECT_EQ(Get(food, var::_TokenCount), 9);
        calls = OneFrame();
        const bool keys = odometer > 35;
        EXPECT_TRUE(Has(calls, Call("draw_sprite", {keys ? "235" : "234", "0", left, top}))) << odometer;
        EXPECT_TRUE(Has(calls, Call("draw_text", {Number(x + 1), Number(y + 1), "\"9x\""})));
        const std::string digit = Call("draw_text", {Number(x + 24 - 5), Number(y + 48 - 14), "\"2\""});
        EXPECT_EQ(Has(calls, digit), keys) << odometer;
    }
}

// A click on the token uses it; a click in the cool-down or beside the token does nothing; the last use of an
// instant kind takes the token away at once.
TEST_F(InventoryTokenRun, AClickUnderThePointerUsesTheToken) {
    kzl::Slot(deer, var::_VitalFood) = 20;
    CInstance* food = PickUp(kFood);
    ASSERT_NE(food, nullptr);
    PickUp(kFood);
    harness->RunFrames(1);
    kzl::Scope s(controller, controller, "test");
    const double viewX = Value(kzl::CallScript(s, kzl_Script_VX, 0)).Real();
    const double viewY = Value(kzl::CallScript(s, kzl_Script_VY, 0)).Real();
    const int windowX = static_cast<int>(food->x - viewX) + 24, windowY = static_cast<int>(food->y - viewY) + 24;
    const auto click = [&](int wx, int wy) {
        game_testing::PushPointerTo(wx, wy);
        harness->RunFrames(2);
        game_testing::PushButton(true, wx, wy);
        harness->RunFrames(2);
        game_testing::PushButton(false, wx, wy);
        harness->RunFrames(2);
    };
    click(windowX + 200, windowY);
    EXPECT_EQ(Get(food, var::_TokenCount), 2) << "a click beside the token";
    EXPECT_EQ(Get(deer, var::_VitalFood), 20);

    click(windowX, windowY);
    EXPECT_EQ(Get(food, var::_TokenMouseOver), 1);
    EXPECT_EQ(Get(food, var::_TokenCount), 1);
    EXPECT_GT(Get(deer, var::_VitalFood), 20);
    const double fed = Get(deer, var::_VitalFood);

    click(windowX, windowY);
    EXPECT_EQ(Get(food, var::_TokenCount), 1) << "a click in the cool-down";
    harness->RunFrames(88);
    kzl::Slot(deer, var::_VitalFood) = 20;
    click(windowX, windowY);
    EXPECT_EQ(Get(deer, var::_VitalFood), fed);
    EXPECT_EQ(Token(kFood.kind), nullptr) << "the last use of an instant kind";
}

// A timed kind used: the spent look with a greyed icon and the pie of the run in the kind's colour, which also
// tints the animal; the token goes in the first frame whose rounded run left is 0, and the tint with it.
TEST_F(InventoryTokenRun, ATimedRunShowsItsPieUntilTheTokenGoes) {
    CInstance* attack = PickUp(kAttack);
    ASSERT_NE(attack, nullptr);
    {
        kzl::Scope t(attack, attack, "test");
        kzl::CallScript(t, kzl_Script_InventoryConsumeToken, kAttack.kind);
    }
    EXPECT_EQ(Get(attack, var::_TokenCount), 0);
    EXPECT_EQ(RunLeft(3), 20);
    SetRunLeft(3, 10);
    const std::vector<std::string> calls = OneFrame();
    const double x = SlotX(3), y = SlotY();
    const std::vector<std::string> spent = {Call("draw_sprite", {"213", "0", Number(x), Number(y)})};
    EXPECT_EQ(DrawnAt(calls, x, y), spent);
    const std::string iconX = Number(x + 10), iconY = Number(y + 16);
    const std::vector<std::string> greyed = {
        Call("draw_sprite_ext", {"42", "0", iconX, iconY, "1", "1", "0", "16777215", "1"}),
        Call("draw_sprite_ext", {"42", "0", iconX, iconY, "1", "1", "0", "8421504", "0.65"}),
    };
    EXPECT_EQ(DrawnAt(calls, x + 10, y + 16), greyed);
    // Half the run left: six of the twelve wedges, each tinted pink.
    const auto wedges = std::count_if(calls.begin(), calls.end(), [](const std::string& call) {
        return call.starts_with("draw_sprite_ext(236, ") &&
               call.find(", " + std::to_string(kPink) + ", ") != std::string::npos;
    });
    EXPECT_EQ(wedges, 6);
    EXPECT_EQ(Get(deer, var::_PlayerPowerupColorMutex), 3);
    EXPECT_EQ(Get(deer, var::_PlayerPowerupColor), kPink);

    SetRunLeft(3, 0.4);
    harness->RunFrames(1);
    EXPECT_EQ(Token(kAttack.kind), nullptr);
    EXPECT_EQ(Get(deer, var::_PlayerPowerupColorMutex), -1);
}

// Two timed kinds running take turns at tinting the animal, 75 steps each; destroying the owner frees the tint.
TEST_F(InventoryTokenRun, TwoRunningKindsTakeTurnsAtTheTint) {
    CInstance* attack = PickUp(kAttack);
    CInstance* defense = PickUp(kDefense);
    ASSERT_NE(attack, nullptr);
    ASSERT_NE(defense, nullptr);
    SetRunLeft(3, 1000);
    SetRunLeft(4, 1000);
    kzl::Slot(attack, var::_TokenCount) = 0;
    kzl::Slot(defense, var::_TokenCount) = 0;
    harness->RunFrames(1);
    const double first = Get(deer, var::_PlayerPowerupColorMutex);
    ASSERT_TRUE(first == 3 || first == 4) << first;
    CInstance* owner = first == 3 ? attack : defense;
    CInstance* next = first == 3 ? defense : attack;
    EXPECT_EQ(owner->alarms[2], 75);
    EXPECT_EQ(Get(deer, var::_PlayerPowerupColor), first == 3 ? kPink : 0x00FF00);
    harness->RunFrames(74);
    EXPECT_EQ(Get(deer, var::_PlayerPowerupColorMutex), first);
    harness->RunFrames(1);
    EXPECT_EQ(Get(deer, var::_PlayerPowerupColorMutex), Get(next, var::_TokenIndex));
    EXPECT_EQ(Get(deer, var::_PlayerPowerupColor), first == 3 ? 0x00FF00 : kPink);
    kzl::Scope s(controller, controller, "test");
    fn::instance_destroy(s, next->id);
    EXPECT_EQ(Get(deer, var::_PlayerPowerupColorMutex), -1);
    EXPECT_EQ(Get(deer, var::_PlayerPowerupColor), -4);
}

// Paused or at a level's end the row is not drawn and stays where it was; playing again puts it back.
TEST_F(InventoryTokenRun, APausedRowIsNeitherDrawnNorMoved) {
    CInstance* food = PickUp(kFood);
    ASSERT_NE(food, nullptr);
    for (const double state : {2.0, 4.0}) {
        SetGlobal(var::GState, state);
        food->x = 5;
        food->y = 7;
        const std::vector<std::string> calls = OneFrame();
        EXPECT_TRUE(DrawnAt(calls, 5, 7).empty()) << state;
        EXPECT_EQ(food->x, 5) << state;
        EXPECT_EQ(food->y, 7) << state;
    }
    SetGlobal(var::GState, 1);
    harness->RunFrames(1);
    EXPECT_EQ(food->x, SlotX(1));
}

// Without the player's animal nothing runs: a held token is drawn ready and a spent timed one goes, with no
// runtime error (the fixture checks the log).
TEST_F(InventoryTokenRun, TokensOutliveThePlayersAnimalWithoutErrors) {
    CInstance* food = PickUp(kFood);
    CInstance* attack = PickUp(kAttack);
    ASSERT_NE(food, nullptr);
    ASSERT_NE(attack, nullptr);
    SetRunLeft(3, 10);
    kzl::Slot(attack, var::_TokenCount) = 0;
    kzl::Scope s(controller, controller, "test");
    fn::instance_destroy(s, deer->id);
    deer = nullptr;
    const std::vector<std::string> calls = OneFrame();
    harness->RunFrames(2);
    EXPECT_FALSE(DrawnAt(calls, SlotX(1), SlotY()).empty());
    EXPECT_EQ(Token(kAttack.kind), nullptr);
    EXPECT_EQ(Token(kFood.kind), food);
    kzl::Scope t(food, food, "test");
    kzl::CallScript(t, kzl_Script_GrabPlayerColorMutex, kPink);
    EXPECT_EQ(food->alarms[2], -1) << "no animal to tint";
}

}  // namespace inventory_token_run_test
