// The food-web button of the game room, run headless on the game's own data file with scripted keys and clicks: a
// press opens the food-web screen (the button sound, the screen's controller off screen, the state PAUSE with the
// sound still playing, the pause button deactivated, the camera parked); Escape closes it only over the button, also
// in the very step of the press; and what the button draws with and without a player's animal.
#include "game/hud/food_web_button.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/legacy/legacy_views.h"
#include "game/testing/builtin_recorder.h"
#include "game/hud/testing/hud_button_room.h"
#include "game/testing/game_room.h"
#include "game/testing/pushed_input.h"
#include "game/utility/sound_channels.h"
#include "game/utility/view_geometry.h"
#include "game_asset_indices.h"

namespace food_web_button_run_test {

using Calls = std::vector<std::string>;
using game_testing::InstancesOf;
using kzl::Value;

// A window point over the food-web button (placed at 918, 516, 48 pixels square).
constexpr int kOnFoodWebX = 940;
constexpr int kOnFoodWebY = 540;

// Sound on, view 0 at 300 across following nothing.
class FoodWebButtonRun : public game_testing::HudButtonRoomTest {
protected:
    void SetUp() override {
        HudButtonRoomTest::SetUp();
        if (controller == nullptr) return;
        SetUpButton(objects::ObjButtonFoodWeb);
        Call(kzl_Script_SetSound, 100);
        Call(kzl_Script___view_set, kViewFollowed, 0, -4);
        Call(kzl_Script___view_set, kViewX, 0, 300);
    }

    bool ScreenOpen() { return !InstancesOf(objects::ObjRoomFoodWeb).empty(); }
    // The sounds started, by sound index.
    static std::vector<std::string> Sounds(const Calls& calls) {
        std::vector<std::string> found;
        for (const std::string& call : calls) {
            if (call.starts_with("audio_play_sound(")) found.push_back(call.substr(0, call.find(',')) + ")");
        }
        return found;
    }
};

TEST_F(FoodWebButtonRun, APressOpensTheScreenWithTheSoundStillPlaying) {
    game_testing::BuiltinRecorder audio({}, {"audio_play_sound", "audio_pause_all"});
    PressAt(kOnFoodWebX, kOnFoodWebY);
    EXPECT_EQ(Sounds(audio.Calls()), Calls{"audio_play_sound(16)"});
    for (const std::string& call : audio.Calls()) EXPECT_NE(call, "audio_pause_all()");
    const std::vector<CInstance*> screens = InstancesOf(objects::ObjRoomFoodWeb);
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0]->x, -100);
    EXPECT_EQ(screens[0]->y, -100);
    EXPECT_EQ(Global(var::GState).Real(), kPaused);
    EXPECT_EQ(Of(var::_GameStateSave).Real(), kReady);
    EXPECT_EQ(Of(var::_active).Real(), 0);
    EXPECT_EQ(Of(var::_EnableFoodWebMenu).Real(), 1);
    EXPECT_FALSE(Exists(objects::ObjButtonPause));
    EXPECT_EQ(View(kViewX), 0);
    EXPECT_EQ(View(kViewY), 0);
    EXPECT_EQ(View(kViewFollowed), -4);
    EXPECT_EQ(Of(var::_viewSaveX).Real(), 300);
}

// Escape away from the button leaves the screen open (the pause button is deactivated meanwhile); over it, Escape
// closes the screen and brings back the state, the camera and the pause button.
TEST_F(FoodWebButtonRun, EscapeClosesTheScreenOnlyOverTheButton) {
    PressAt(kOnFoodWebX, kOnFoodWebY);
    ASSERT_TRUE(ScreenOpen());
    game_testing::PushPointerTo(kAwayX, kAwayY);
    harness->RunFrames(2);
    TapEscape();
    EXPECT_TRUE(ScreenOpen());
    EXPECT_EQ(Global(var::GState).Real(), kPaused);
    EXPECT_TRUE(InstancesOf(objects::ObjRoomPopupGameMenu).empty());

    game_testing::PushPointerTo(kOnFoodWebX, kOnFoodWebY);
    harness->RunFrames(2);
    TapEscape();
    EXPECT_FALSE(ScreenOpen());
    EXPECT_EQ(Global(var::GState).Real(), kReady);
    EXPECT_EQ(Of(var::_active).Real(), 1);
    EXPECT_EQ(Of(var::_EnableFoodWebMenu).Real(), 0);
    EXPECT_EQ(View(kViewX), 300);
    EXPECT_TRUE(Exists(objects::ObjButtonPause));
}

// The screen opens and closes within the step. The pause button, active again and with no food-web screen left, then
// takes the same Escape in its own step and pauses the level.
TEST_F(FoodWebButtonRun, APressAndEscapeInOneStepOpenAndCloseTheScreen) {
    game_testing::BuiltinRecorder audio({}, {"audio_play_sound"});
    PressAt(kOnFoodWebX, kOnFoodWebY, true);
    EXPECT_EQ(Sounds(audio.Calls()), Calls{"audio_play_sound(16)"});
    EXPECT_FALSE(ScreenOpen());
    EXPECT_EQ(Of(var::_active).Real(), 1);
    EXPECT_EQ(Of(var::_EnableFoodWebMenu).Real(), 0);
    EXPECT_EQ(Of(var::_viewSaveX).Real(), 300);
    EXPECT_TRUE(Exists(objects::ObjButtonPause));
    EXPECT_EQ(InstancesOf(objects::ObjRoomPopupGameMenu).size(), 1u);
    EXPECT_EQ(Global(var::GState).Real(), kPaused);
}

TEST_F(FoodWebButtonRun, APressAwayFromTheButtonOrOnAnInactiveOneOpensNothing) {
    PressAt(kAwayX, kAwayY);
    EXPECT_FALSE(ScreenOpen());
    kzl::Slot(button, var::_active) = 0;
    PressAt(kOnFoodWebX, kOnFoodWebY);
    EXPECT_FALSE(ScreenOpen());
    EXPECT_EQ(Global(var::GState).Real(), kReady);
}

// Nothing without a player's animal; the veil at 0.9 while the screen is open; otherwise the face (the sprite's last
// frame) at (918, 516) from view 0's corner and the selected animal's frame over it, outlined, at 85 %, both at the
// button's alpha of 0.9 (kept in single precision).
TEST_F(FoodWebButtonRun, TheButtonDrawsItsFaceAndAnimalOrTheVeil) {
    const int left = static_cast<int>(Call(kzl_Script_VX, 0).Real());
    const int top = static_cast<int>(Call(kzl_Script_VY, 0).Real());
    const std::string sprite = std::to_string(sprites::spr_036_food_web_button);
    const std::string veil = "draw_rectangle(" + std::to_string(left) + ", " + std::to_string(top) + ", " +
                             std::to_string(static_cast<int>(Call(kzl_Script_VXW, 0).Real())) + ", " +
                             std::to_string(static_cast<int>(Call(kzl_Script_VYH, 0).Real())) + ", 0)";
    SetGlobal(var::CfgDoruzuIndex, 3);
    const struct {
        const char* state;
        bool player;
        int open;
        Calls draws;
    } cases[] = {
        {"no player, screen open", false, 1, {}},
        {"no player", false, 0, {}},
        {"screen open", true, 1, {"draw_set_alpha(0.9)", "draw_set_colour(4210752)", veil, "draw_set_alpha(1)"}},
    };
    for (const auto& c : cases) {
        SetGlobal(var::PlayerInst, c.player ? controller->id : -4);
        kzl::Slot(button, var::_EnableFoodWebMenu) = c.open;
        game_testing::BuiltinRecorder draws({"draw_sprite_ext", "draw_rectangle", "draw_set_alpha", "draw_set_colour"});
        kzl_Object_ObjButtonFoodWeb_Draw_0(button, button);
        EXPECT_EQ(draws.Calls(), c.draws) << c.state;
    }

    kzl::Slot(button, var::_EnableFoodWebMenu) = 0;
    game_testing::BuiltinRecorder draws({"draw_sprite_ext"});
    kzl_Object_ObjButtonFoodWeb_Draw_0(button, button);
    const Calls& made = draws.Calls();
    ASSERT_EQ(made.size(), 6u) << "the face, then four outline copies and the animal";
    EXPECT_EQ(made[0], "draw_sprite_ext(" + sprite + ", 13, " + std::to_string(left + 918) + ", " +
                           std::to_string(top + 516) + ", 1, 1, 0, 16777215, 0.8999999762)");
    EXPECT_EQ(made[5], "draw_sprite_ext(" + sprite + ", 3, " + std::to_string(left + 924) + ", " +
                           std::to_string(top + 520) + ", 0.85, 0.85, 0, 16777215, 0.8999999762)");
    SetGlobal(var::PlayerInst, -4);
}

}  // namespace food_web_button_run_test
