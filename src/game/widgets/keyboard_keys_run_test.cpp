// The on-screen keyboard's keys in headless runs: a character key pressed, held and released with the mouse types
// its text once and shows its preview bubble, with the text above it, while it is held; open_keyboard makes one
// keyboard screen controller and hands it its arguments after its Create.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/game_variables.h"
#include "game/shell/universal_input.h"
#include "game/testing/coloured_sprite_game.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/pushed_input.h"
#include "game/testing/unpaced_frames.h"
#include "game/units/unit_member.h"
#include "game/widgets/keyboard_keys.h"
#include "game_asset_indices.h"
#include "graphics/device.h"
#include "shell/testing/runner_harness.h"

namespace keyboard_keys_run_test {

using game_testing::PixelAt;
using game_testing::Text;
using kzl::Value;

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kBubbleGreen = 0xFF00FF00u;
constexpr int kKeyBlue = 0xFF0000;  // the key's body, as the script names colours

std::vector<double> States;  // key_button's answer in each Draw
std::string Typed;           // _KeyString after the last Draw

void KeyCreate(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjTest_Create_0");
    s.Global(var::MachineKeyboardPresent) = 1;
    s.Global(var::MachineGamepadPresent) = 0;
    s.Self(var::ease_fase) = 1;
    s.Self(var::global_dpi) = 1;
    s.Self(var::_KeyString) = "";
    s.Self(var::highlight_a) = kKeyBlue;
    s.Self(var::highlight_b) = kKeyBlue;
}

void KeyBeginStep(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjTest_Step_1");
    kzl::CallScript(s, kzl_Script_MainSetUnivInput);
}

void KeyDraw(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjTest_Draw_0");
    States.push_back(kzl::CallScript(s, kzl_Script_key_button, 200, 200, 100, 100, "a", kKeyBlue, kKeyBlue, 1).Real());
    Typed = Text(s.Self(var::_KeyString));
}

constexpr CompiledFunction kKeyFunctions[] = {{"kzl_Object_ObjTest_Create_0", KeyCreate, nullptr},
                                              {"kzl_Object_ObjTest_Step_1", KeyBeginStep, nullptr},
                                              {"kzl_Object_ObjTest_Draw_0", KeyDraw, nullptr}};

// Sprite 273, the bubble, is a green square whose origin is the middle of its bottom edge, so it stands on the
// key's top edge; every other sprite is transparent.
std::vector<uint8_t> KeyGame() {
    datafile::ObjectDefinition object = game_testing::TestObject(-1);
    object.events.push_back(datafile::ObjectEvent{EVENT_STEP, 1, 1});
    object.events.push_back(datafile::ObjectEvent{EVENT_DRAW, 0, 2});
    std::vector<std::vector<uint32_t>> sprites(sprites::spr_276_on_screen_keyboard_key_icons + 1, {0u});
    sprites[sprites::spr_276_on_screen_keyboard_key_icons] = {0u, 0u};
    sprites[sprites::spr_273_on_screen_keyboard_key_previ] = {kBubbleGreen};
    game_testing::ColouredGameSpace space{400, 400, {}};
    space.origins.resize(sprites::spr_273_on_screen_keyboard_key_previ + 1);
    space.origins[sprites::spr_273_on_screen_keyboard_key_previ] = {game_testing::kSquare / 2, game_testing::kSquare};
    return game_testing::ColouredSpriteGame(sprites, object, 0, 0, space);
}

// Whether any pixel of the rectangle is light grey to white, as the core of a white glyph is.
bool AnyLight(int x1, int y1, int x2, int y2) {
    for (int y = y1; y < y2; ++y) {
        for (int x = x1; x < x2; ++x) {
            const uint32_t pixel = PixelAt(x, y);
            if ((pixel & 0xFFu) > 0xC0u && ((pixel >> 8) & 0xFFu) > 0xC0u && ((pixel >> 16) & 0xFFu) > 0xC0u) {
                return true;
            }
        }
    }
    return false;
}

TEST(KeyboardKeysRun, APressedCharacterKeyShowsItsBubbleAndTypesOnRelease) {
    game_testing::RunFunctions = kKeyFunctions;
    States.clear();
    Typed.clear();
    const game_testing::UnpacedFrames unpaced;
    RunnerHarness harness(KeyGame(), game_testing::RunLink, {"-headless"});
    ASSERT_TRUE(harness.Started()) << harness.ConsoleLog();
    game_testing::PushPointerTo(250, 250);
    harness.RunFrames(3);
    const bool drawn = GR_DeviceExists();
    const uint32_t bubbleBefore = drawn ? PixelAt(250, 192) : 0;
    const bool textBefore = drawn && AnyLight(235, 145, 265, 175);
    game_testing::PushButton(true, 250, 250);
    harness.RunFrames(3);
    const uint32_t bubbleHeld = drawn ? PixelAt(250, 192) : 0;
    const uint32_t bubbleSide = drawn ? PixelAt(230, 192) : 0;
    const bool textHeld = drawn && AnyLight(235, 145, 265, 175);
    const std::vector<double> held(States.begin(), States.end());
    game_testing::PushButton(false, 250, 250);
    harness.RunFrames(3);
    EXPECT_EQ(harness.End(), 0);

    EXPECT_EQ(Typed, "a");
    // Idle while hovered, 1 in the frame that took the press, 0 while held, 2 once on release, idle again.
    ASSERT_GE(held.size(), 6u);
    EXPECT_EQ(held[2], -1);
    EXPECT_NE(std::find(held.begin(), held.end(), 1), held.end());
    EXPECT_EQ(held.back(), 0);
    EXPECT_EQ(std::count(States.begin(), States.end(), 2), 1);
    EXPECT_EQ(States.back(), -1);
    if (!drawn) GTEST_SKIP() << "no OpenGL device";
    EXPECT_EQ(bubbleBefore, kBlack);
    EXPECT_FALSE(textBefore);
    EXPECT_EQ(bubbleHeld, kBubbleGreen);
    EXPECT_EQ(bubbleSide, kBlack);
    EXPECT_TRUE(textHeld);
}

std::vector<double> Created;                    // the ids of the controllers made
double Answer = 0;
double Kept = 0;
double Children = 0;
std::string KeyString;

void CallerCreate(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjCaller_Create_0");
    Answer = kzl::CallScript(s, kzl_Script_open_keyboard, 5, "ab").Real();
    Kept = Value(s.Self(var::obj)).Real();
    Children = kzl::Member(Answer, var::children).Real();
    KeyString = Text(kzl::Member(Answer, var::_KeyString));
}

void KeyboardCreate(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomUsersVkb_Create_0");
    Created.push_back(s.Var(builtin_var::id).Real());
    s.Self(var::children) = 99;
    s.Self(var::_KeyString) = "from Create";
}

constexpr CompiledFunction kOpenFunctions[] = {{"kzl_Object_ObjCaller_Create_0", CallerCreate, nullptr},
                                               {"kzl_Object_ObjRoomUsersVkb_Create_0", KeyboardCreate, nullptr}};

TEST(KeyboardKeysRun, OpenKeyboardHandsTheNewControllerItsArgumentsAfterItsCreate) {
    TestGame game;
    game.header.roomOrder = {0};
    for (int i = 0; i <= objects::ObjRoomUsersVkb; ++i) {
        datafile::ObjectDefinition object;
        object.name = "ObjFiller" + std::to_string(i);
        game.objects.push_back(object);
    }
    game.objects[0]->name = "ObjCaller";
    game.objects[0]->events = {datafile::ObjectEvent{EVENT_CREATE, 0, 0}};
    game.objects[objects::ObjRoomUsersVkb]->name = "ObjRoomUsersVkb";
    game.objects[objects::ObjRoomUsersVkb]->events = {datafile::ObjectEvent{EVENT_CREATE, 0, 1}};
    game.rooms = {TestRoom("room0", {0}, 100001)};
    game_testing::RunFunctions = kOpenFunctions;
    Created.clear();
    const game_testing::UnpacedFrames unpaced;
    RunnerHarness harness(game.Build(), game_testing::RunLink, {"-headless"});
    ASSERT_TRUE(harness.Started()) << harness.ConsoleLog();
    harness.RunFrames(1);
    EXPECT_EQ(harness.End(), 0);
    ASSERT_EQ(Created.size(), 1u);
    EXPECT_EQ(Answer, Created[0]);
    EXPECT_EQ(Kept, Created[0]);
    EXPECT_EQ(Children, 5);
    EXPECT_EQ(KeyString, "ab");
}

}  // namespace keyboard_keys_run_test
