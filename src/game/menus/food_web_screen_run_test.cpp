// The food-web screen in the game room of the game run headless, opened as the food-web button opens it: the window
// centred on view 0 (its left edge negative, truncated toward zero, on a view narrower than the window), captioned
// with the player's animal or empty without one, in front of the level, its one icon button above the window's top
// edge calling the food-web callback; the frame showing the caption with the level's foreground hidden, and a click
// on the icon closing the screen and bringing the foreground back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/hud/food_web_menu.h"
#include "game/legacy/legacy_backgrounds.h"
#include "game/legacy/legacy_views.h"
#include "game/levels/level_backgrounds.h"
#include "game/menus/food_web_screen.h"
#include "game/menus/game_menu_callbacks.h"
#include "game/testing/builtin_recorder.h"
#include "game/testing/game_room.h"
#include "game/testing/pushed_input.h"
#include "game/testing/room_instances.h"
#include "game/testing/saved_screen.h"
#include "game/widgets/widget_creation.h"
#include "game_asset_indices.h"

namespace food_web_screen_run_test {

using game_testing::InstancesOf;
using kzl::Value;

constexpr int kReady = 1;
constexpr int kPaused = 2;
constexpr int kViewWidth = 2;
constexpr int kViewHeight = 3;
constexpr int kBackgroundVisible = 0;
constexpr int kWhiteColour = 0xFFFFFF;
constexpr int kRedTint = 0x0000FF;
constexpr int kForegroundSlot = 2;
constexpr int kBackgroundSlot = 0;
constexpr int kSceneryImage = 341;  // a green forest backdrop, tiled over the whole view
// A point of the level seen through the window, off the web (the window hides the level around it).
constexpr int kLevelX = 800, kLevelY = 200;

size_t Widgets() {
    size_t count = 0;
    for (int object = objects::obj_lightui_checkbox; object <= objects::obj_lightui_window; ++object)
        count += InstancesOf(object).size();
    return count;
}

class FoodWebScreen : public game_testing::GameRoomTest {
protected:
    template <typename... A>
    Value Run(CompiledScript script, const A&... args) {
        kzl::Scope s(controller, controller, "test");
        return kzl::CallScript(s, script, args...);
    }

    // The screen made as the food-web button makes it (the game paused, the button put aside with the state to go
    // back to, here without parking the camera), and the one window it opened.
    void Open() {
        for (CInstance* button : InstancesOf(objects::ObjButtonFoodWeb)) {
            kzl::Scope b(button, button, "test");
            b.Self(var::_GameStateSave) = kReady;
            b.Self(var::_active) = 0;
            b.Self(var::_view) = kNoone;
            b.SetVar(builtin_var::visible, 0);
        }
        SetGlobal(var::GState, kPaused);
        screen = game_testing::CreateInstance(controller, objects::ObjRoomFoodWeb, -100, -100);
        const std::vector<CInstance*> windows = InstancesOf(objects::obj_lightui_window);
        ASSERT_EQ(windows.size(), 1u);
        window = windows[0];
    }

    // An instance standing for the player's animal, playing, with a sprite and its species as its tag.
    void BecomeAnimal(const char* tag) {
        CInstance* animal = game_testing::CreateInstance(controller, objects::ObjUnused150, 200, 300);
        game_testing::MakePlayersAnimal(animal);
        kzl::Scope(animal, animal, "test").SetVar(builtin_var::sprite_index, sprites::spr_000_polar_bear);
        kzl::Slot(animal, var::_Tag) = tag;
    }

    // Slot 0 a shown background and slot 2 a shown foreground tinted red, both tiled over the view, as a level's
    // build adds them.
    void AddSceneryAndForeground() {
        const struct {
            int slot, blend, foreground;
        } slots[] = {{kBackgroundSlot, kWhiteColour, 0}, {kForegroundSlot, kRedTint, 1}};
        for (const auto& a : slots) {
            Run(kzl_Script_AddLevelBackground, a.slot, kSceneryImage, 0, 0, 1, 1, 0, 0, 1, a.blend, a.foreground, 0);
        }
    }
    double Shown(int slot) { return Run(kzl_Script___background_get, kBackgroundVisible, slot).Real(); }

    static Value Of(CInstance* instance, var::Slot slot) { return Value(kzl::Slot(instance, slot)); }
    static double Number(CInstance* instance, var::Slot slot) { return Of(instance, slot).Real(); }

    CInstance* screen = nullptr;
    CInstance* window = nullptr;
};

TEST_F(FoodWebScreen, TheWindowIsCentredOnViewZeroAndCaptionedWithThePlayersAnimal) {
    const struct {
        int viewWidth, viewHeight;
        const char* animal;  // null: no player's animal
        int x, y;
        const char* caption;
    } cases[] = {
        {1024, 600, "Otter", 57, 44, "Otter - Food Chain"},
        {1024, 600, nullptr, 57, 44, ""},
        {800, 480, "BlackBear", -55, -16, "BlackBear - Food Chain"},
        {899, 601, "Otter", -5, 44, "Otter - Food Chain"},
    };
    for (const auto& c : cases) {
        const std::string name = std::to_string(c.viewWidth) + " x " + std::to_string(c.viewHeight);
        Run(kzl_Script___view_set, kViewWidth, 0, c.viewWidth);
        Run(kzl_Script___view_set, kViewHeight, 0, c.viewHeight);
        SetGlobal(var::PlayerInst, -4);
        if (c.animal != nullptr) BecomeAnimal(c.animal);
        Open();

        EXPECT_EQ(Number(screen, var::_LayerId), -100000) << name;
        EXPECT_EQ(kzl::Scope(screen, screen, "test").Var(builtin_var::depth).Real(), -100000) << name;
        EXPECT_EQ(Number(screen, var::_MenuW), 910) << name;
        EXPECT_EQ(Number(screen, var::_MenuH), 520) << name;
        EXPECT_EQ(Number(screen, var::_MenuX), c.x) << name;
        EXPECT_EQ(Number(screen, var::_MenuY), c.y) << name;
        EXPECT_EQ(Number(screen, var::_view), 0) << name;
        EXPECT_EQ(Of(screen, var::_MenuType).Raw()->kind, VALUE_INT64) << name;
        EXPECT_EQ(Of(screen, var::_MenuType).Int64(), 5) << name;

        EXPECT_EQ(Number(window, var::_x), c.x) << name;
        EXPECT_EQ(Number(window, var::_y), c.y) << name;
        EXPECT_EQ(Number(window, var::_w), 910) << name;
        EXPECT_EQ(Number(window, var::_h), 520) << name;
        EXPECT_EQ(Number(window, var::_o), 5) << name;
        EXPECT_EQ(Number(window, var::_color), kWhiteColour) << name;
        EXPECT_EQ(Of(window, var::_t), c.caption) << name;

        const std::vector<CInstance*> buttons = InstancesOf(objects::obj_lightui_icon_button);
        ASSERT_EQ(Widgets(), 2u) << name;
        ASSERT_EQ(buttons.size(), 1u) << name;
        CInstance* close = buttons[0];
        EXPECT_EQ(Number(close, var::_x), 866) << name;
        EXPECT_EQ(Number(close, var::_y), -36) << name;
        EXPECT_EQ(Number(close, var::_sprite), sprites::spr_255_icon_button_sheet) << name;
        EXPECT_EQ(Number(close, var::_index), 0) << name;
        EXPECT_EQ(Of(close, var::_id), "ButtonContinueFoodWeb") << name;
        EXPECT_EQ(Number(close, var::_cb), scripts::RoomFoodWebButtonCallback) << name;
        EXPECT_EQ(Of(close, var::_tooltipText), " Continue Game ") << name;

        Run(kzl_Script_RoomFoodWebButtonCallback, "ButtonContinueFoodWeb");
        EXPECT_TRUE(InstancesOf(objects::ObjRoomFoodWeb).empty()) << name;
        EXPECT_EQ(Widgets(), 0u) << name;
    }
}

// The draw end draws exactly what the food-web menu draws.
TEST_F(FoodWebScreen, TheDrawEndDrawsTheFoodWeb) {
    BecomeAnimal("Otter");
    Open();
    const auto drawn = [](auto draw) {
        game_testing::BuiltinRecorder recorder{"draw_circle", "draw_line", "draw_roundrect", "draw_sprite",
                                               "draw_sprite_ext", "draw_text"};
        draw();
        return recorder.Calls();
    };
    const std::vector<std::string> web = drawn([&] { Run(kzl_Script_DisplayFoodWebMenu); });
    ASSERT_GT(web.size(), 6u);
    EXPECT_EQ(drawn([&] { kzl_Object_ObjRoomFoodWeb_Draw_73(screen, screen); }), web);
}

class FoodWebScreenShown : public FoodWebScreen {
protected:
    game_testing::SavedScreen Frame(const char* name) {
        harness->RunFrames(1);
        return game_testing::SaveScreen(home, name);
    }
    static uint32_t Pixel(const game_testing::SavedScreen& shown, int x, int y) {
        return shown.pixels[static_cast<size_t>(y) * shown.width + x] & 0xFFFFFF;
    }
    // The white pixels of the band above the window where its caption stands, left of the close icon.
    static int CaptionPixels(const game_testing::SavedScreen& shown) {
        int white = 0;
        for (int y = 0; y < 44; ++y) {
            for (int x = 300; x < 724; ++x) white += Pixel(shown, x, y) == 0xFFFFFF ? 1 : 0;
        }
        return white;
    }
};

TEST_F(FoodWebScreenShown, OpeningHidesTheForegroundAndTheCloseIconBringsItBack) {
    AddSceneryAndForeground();
    const game_testing::SavedScreen level = Frame("level.png");
    const game_testing::SavedScreen captionless = [&] {
        Open();
        return Frame("captionless.png");
    }();
    Run(kzl_Script_RoomFoodWebButtonCallback, "ButtonContinueFoodWeb");
    harness->RunFrames(1);

    BecomeAnimal("Otter");
    Open();
    const game_testing::SavedScreen open = Frame("open.png");
    EXPECT_EQ(Shown(kForegroundSlot), 0);
    EXPECT_EQ(Shown(kBackgroundSlot), 1);
    EXPECT_NE(Pixel(open, kLevelX, kLevelY), Pixel(level, kLevelX, kLevelY));
    EXPECT_GT(CaptionPixels(open), CaptionPixels(captionless) + 50);

    // The icon's middle: the window's left edge and 866, 40 further; 36 above the window's top and 32 down.
    const int iconX = 57 + 866 + 40, iconY = 44 - 36 + 32;
    game_testing::PushPointerTo(iconX, iconY);
    harness->RunFrames(2);
    game_testing::PushButton(true, iconX, iconY);
    harness->RunFrames(2);
    game_testing::PushButton(false, iconX, iconY);
    harness->RunFrames(2);
    EXPECT_TRUE(InstancesOf(objects::ObjRoomFoodWeb).empty());
    EXPECT_EQ(Widgets(), 0u);
    EXPECT_EQ(Shown(kForegroundSlot), 1);
    const game_testing::SavedScreen closed = Frame("closed.png");
    EXPECT_EQ(Pixel(closed, kLevelX, kLevelY), Pixel(level, kLevelX, kLevelY));
}

}  // namespace food_web_screen_run_test
