// The pause menu over the game room, run headless on the game's own data file: its window centred in view 0 (a half
// pixel rounded toward zero) with the two volume sliders, the restart, abandon and continue buttons and their labels;
// the level's foreground hidden while it is open and shown again when it goes, also at game end; a slider moved while
// the game is paused sets the volume at once; and the frame read back after Escape shows the window over a darkened
// board.
#include "game/menus/pause_menu.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "core/memory_manager.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/legacy/legacy_backgrounds.h"
#include "game/testing/game_room.h"
#include "game/testing/pushed_input.h"
#include "game/widgets/widget_callback.h"
#include "game_asset_indices.h"
#include "graphics/readback.h"
#include "world/event_dispatch.h"
#include "world/object.h"

namespace pause_menu_run_test {

using game_testing::InstancesOf;
using kzl::Value;

constexpr int kBackgroundVisible = 0;
constexpr int kBackgroundForeground = 1;
constexpr int kForegroundSlot = 3;
constexpr int kGameEnd = 3;  // the "other" event at game end

class PauseMenuRun : public game_testing::GameRoomTest {
protected:
    template <typename... A>
    Value Call(CompiledScript script, const A&... args) {
        kzl::Scope s(controller, controller, "test");
        return kzl::CallScript(s, script, args...);
    }
    CInstance* OpenMenu() {
        return game_testing::CreateInstance(controller, objects::ObjRoomPopupGameMenu, -100, -100);
    }
    void SetViewSize(double width, double height) {
        kzl::Scope s(controller, controller, "test");
        const Value camera = fn::view_get_camera(s, 0);
        fn::camera_set_view_size(s, camera, width, height);
    }
    bool ForegroundShown() {
        return static_cast<bool>(Call(kzl_Script___background_get, kBackgroundVisible, kForegroundSlot));
    }
    static Value Of(CInstance* instance, var::Slot slot) { return Value(kzl::Slot(instance, slot)); }
    static double Number(CInstance* instance, var::Slot slot) { return Of(instance, slot).Real(); }
    static CInstance* Only(int object) {
        const std::vector<CInstance*> found = InstancesOf(object);
        EXPECT_EQ(found.size(), 1u) << "object " << object;
        return found.size() == 1 ? found[0] : nullptr;
    }
};

TEST_F(PauseMenuRun, TheWindowIsCentredInViewZeroWithItsSlidersButtonsAndLabels) {
    SetGlobal(var::CfgMusic, 70);
    SetGlobal(var::CfgSound, 35);
    CInstance* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    CInstance* window = Only(objects::obj_lightui_window);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Number(window, var::_x), 212);
    EXPECT_EQ(Number(window, var::_y), 44);
    EXPECT_EQ(Number(window, var::_w), 600);
    EXPECT_EQ(Number(window, var::_h), 520);
    EXPECT_EQ(Number(window, var::_o), 31);
    EXPECT_EQ(Of(window, var::_t), Global(var::TextMenuGamePause));
    EXPECT_EQ(Number(window, var::_color), 0xFFFFFF);

    const struct {
        double x, y, value;
        const char* id;
    } sliders[] = {{40, 115, 70, "MusicSlider"}, {40, 230, 35, "SoundSlider"}};
    const std::vector<CInstance*> sliderWidgets = InstancesOf(objects::obj_lightui_slider);
    ASSERT_EQ(sliderWidgets.size(), std::size(sliders));
    for (size_t i = 0; i < sliderWidgets.size(); ++i) {
        EXPECT_EQ(Number(sliderWidgets[i], var::_x), sliders[i].x) << sliders[i].id;
        EXPECT_EQ(Number(sliderWidgets[i], var::_y), sliders[i].y) << sliders[i].id;
        EXPECT_EQ(Number(sliderWidgets[i], var::_w), 500) << sliders[i].id;
        EXPECT_EQ(Number(sliderWidgets[i], var::_value), sliders[i].value) << sliders[i].id;
        EXPECT_STREQ(Of(sliderWidgets[i], var::_id).Text(), sliders[i].id);
        EXPECT_EQ(Number(sliderWidgets[i], var::_cb), scripts::RoomOptionsCallback) << sliders[i].id;
    }

    const struct {
        double x, y, frame;
        const char* id;
    } buttons[] = {
        {50, 310, 9, "ButtonRestartGame"}, {50, 410, 6, "ButtonAbandonGame"}, {556, -36, 0, "ButtonContinueGame"}};
    const std::vector<CInstance*> buttonWidgets = InstancesOf(objects::obj_lightui_icon_button);
    ASSERT_EQ(buttonWidgets.size(), std::size(buttons));
    for (size_t i = 0; i < buttonWidgets.size(); ++i) {
        EXPECT_EQ(Number(buttonWidgets[i], var::_x), buttons[i].x) << buttons[i].id;
        EXPECT_EQ(Number(buttonWidgets[i], var::_y), buttons[i].y) << buttons[i].id;
        EXPECT_EQ(Number(buttonWidgets[i], var::_sprite), sprites::spr_255_icon_button_sheet) << buttons[i].id;
        EXPECT_EQ(Number(buttonWidgets[i], var::_index), buttons[i].frame) << buttons[i].id;
        EXPECT_STREQ(Of(buttonWidgets[i], var::_id).Text(), buttons[i].id);
        EXPECT_EQ(Number(buttonWidgets[i], var::_cb), scripts::RoomGameMenuButtonCallback) << buttons[i].id;
    }
    EXPECT_EQ(Of(buttonWidgets[2], var::_tooltipText), Global(var::TextMenuGameReturn));

    const struct {
        double x, y;
        var::Slot text;
    } labels[] = {{30, 60, var::TextLabelMusic},
                  {30, 175, var::TextLabelSound},
                  {132, 332, var::TextMenuGameRestart},
                  {132, 432, var::TextMenuGameGotoMain}};
    const std::vector<CInstance*> labelWidgets = InstancesOf(objects::obj_lightui_label);
    ASSERT_EQ(labelWidgets.size(), std::size(labels));
    for (size_t i = 0; i < labelWidgets.size(); ++i) {
        EXPECT_EQ(Number(labelWidgets[i], var::_x), labels[i].x) << i;
        EXPECT_EQ(Number(labelWidgets[i], var::_y), labels[i].y) << i;
        EXPECT_EQ(Of(labelWidgets[i], var::_t), Global(labels[i].text)) << i;
        EXPECT_EQ(Number(labelWidgets[i], var::_color), 0xFFFFFF) << i;
        EXPECT_EQ(Number(labelWidgets[i], var::_font), 1) << i;
    }
}

// Half of an odd difference is rounded toward zero: 425 / 2 gives 212, 81 / 2 gives 40 (and 4 lower).
TEST_F(PauseMenuRun, AnOddDifferenceBetweenViewAndWindowIsHalvedTowardZero) {
    SetViewSize(1025, 601);
    ASSERT_NE(OpenMenu(), nullptr);
    CInstance* window = Only(objects::obj_lightui_window);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Number(window, var::_x), 212);
    EXPECT_EQ(Number(window, var::_y), 44);
}

TEST_F(PauseMenuRun, TheForegroundIsHiddenWhileTheMenuIsOpenAlsoUntilGameEnd) {
    Call(kzl_Script___background_set, kBackgroundForeground, kForegroundSlot, 1);
    Call(kzl_Script___background_set, kBackgroundVisible, kForegroundSlot, 1);
    CInstance* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(ForegroundShown());
    {
        kzl::Scope s(controller, controller, "test");
        fn::instance_destroy(s, menu->id);
    }
    EXPECT_TRUE(ForegroundShown());

    menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(ForegroundShown());
    EXPECT_TRUE(Perform_Event(menu, menu, EVENT_OTHER, kGameEnd)) << "inherited";
    EXPECT_TRUE(InstancesOf(objects::ObjRoomPopupGameMenu).empty());
    EXPECT_TRUE(ForegroundShown());
}

// The music slider set to 30 as its release reports it, while the game stands paused.
TEST_F(PauseMenuRun, MovingASliderWhilePausedSetsTheVolumeAtOnce) {
    SetGlobal(var::CfgMusic, 70);
    game_testing::PushKey(true, SDLK_ESCAPE);
    harness->RunFrames(2);
    game_testing::PushKey(false, SDLK_ESCAPE);
    harness->RunFrames(2);
    ASSERT_EQ(Global(var::GState).Real(), 2);
    CInstance* music = InstancesOf(objects::obj_lightui_slider).at(0);
    kzl::Slot(music, var::_value) = 30;
    kzl::Scope s(music, music, "test");
    WidgetCallback_Run(s, Value(kzl::Slot(music, var::_value)));
    EXPECT_EQ(Global(var::CfgMusic).Real(), 30);
    EXPECT_EQ(Global(var::GState).Real(), 2);
}

// Escape opens the menu in the pause button's step, after this frame's widgets have taken their steps: in that frame
// no widget may show before its first positioning has put it in the window, and from the next frame on every one
// shows at the window's corner plus its own offset.
TEST_F(PauseMenuRun, NoWidgetShowsUnplacedInTheFrameTheMenuOpens) {
    game_testing::PushKey(true, SDLK_ESCAPE);
    for (int frame = 0; frame < 10 && InstancesOf(objects::ObjRoomPopupGameMenu).empty(); ++frame) {
        harness->RunFrames(1);
    }
    CInstance* window = Only(objects::obj_lightui_window);
    ASSERT_NE(window, nullptr);
    const std::vector<double> children = game_testing::Numbers(Of(window, var::_children));
    ASSERT_EQ(children.size(), 9u);
    const auto check = [&](const char* frame, bool mayHide) {
        for (const double child : children) {
            CInstance* widget = Instance_FindById(static_cast<int32_t>(child));
            ASSERT_NE(widget, nullptr);
            const bool shown = (widget->flags & INSTANCE_VISIBLE) != 0;
            if (mayHide && !shown) continue;
            EXPECT_TRUE(shown) << frame << ": object " << widget->objectIndex;
            EXPECT_EQ(Number(widget, var::button_x), Number(window, var::_x) + Number(widget, var::_x))
                << frame << ": object " << widget->objectIndex;
            EXPECT_EQ(Number(widget, var::button_y), Number(window, var::_y) + Number(widget, var::_y))
                << frame << ": object " << widget->objectIndex;
        }
    };
    check("the frame the menu opens", true);
    game_testing::PushKey(false, SDLK_ESCAPE);
    harness->RunFrames(1);
    check("the next frame", false);
}

// The frame read back before and after Escape: the grey board (0xC0C0C0) under the veil of 0x404040 at 0.7 becomes
// 0x676767, and the window's frame colour appears; before, only a stray pixel of a sprite may have either.
TEST_F(PauseMenuRun, TheFrameAfterEscapeShowsTheDarkenedBoardAndTheWindow) {
    constexpr uint32_t kVeiledBoard = 0x676767;
    constexpr uint32_t kWindowFrame = 0xFFFFFF;  // the window's border strips
    const auto count = [](uint32_t colour) {
        constexpr int kWidth = 1024, kHeight = 600;
        uint8_t* block = GR_ReadBackBuffer(0, 0, kWidth, kHeight);
        EXPECT_NE(block, nullptr);
        if (block == nullptr) return 0;
        const auto* pixels = reinterpret_cast<const uint32_t*>(block);
        int found = 0;
        for (int i = 0; i < kWidth * kHeight; ++i) found += (pixels[i] & 0xFFFFFF) == colour ? 1 : 0;
        MemoryManager::Free(block);
        return found;
    };
    harness->RunFrames(1);
    EXPECT_LT(count(kVeiledBoard), 100);
    const int frameBefore = count(kWindowFrame);
    game_testing::PushKey(true, SDLK_ESCAPE);
    harness->RunFrames(2);
    game_testing::PushKey(false, SDLK_ESCAPE);
    harness->RunFrames(2);
    EXPECT_GT(count(kVeiledBoard), 10000);
    EXPECT_GT(count(kWindowFrame), frameBefore + 5000);
}

}  // namespace pause_menu_run_test
