// A screen built in a headless run: the room's creation code makes a window and, as the window, a label and an icon
// button in it; after ten frames the tree holds them in creation order and the button is placed in the window.
#include <gtest/gtest.h>

#include <vector>

#include "core/game_code.h"
#include "game/game_variables.h"
#include "game/link_rows.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/room_and_objects.h"
#include "game/testing/room_instances.h"
#include "game/testing/widget_world.h"
#include "game/utility/with_each.h"
#include "game/widgets/widget_creation.h"
#include "game/widgets/widget_objects.h"
#include "game/widgets/widget_tree.h"
#include "game_asset_indices.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"

namespace widget_tree_run_test {

using kzl::Value;

constexpr int kBlockSprite = 0;  // 16 x 16

void RoomCreate(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Room_room0_Create");
    const Value window = kzl::CallScript(s, kzl_Script_lightui_create_window, 100, 50, 400, 300, "Options", 31);
    WithEach(s, window, "kzl_Room_room0_Create", [](kzl::Scope& w) {
        kzl::CallScript(w, kzl_Script_lightui_create_label, -4, 20, "Sound", 1);
        kzl::CallScript(w, kzl_Script_lightui_create_icon_button, 10, 10, kBlockSprite, 0, "close", -1);
    });
}

// The room's code, then the toolkit's objects' Pre-create handlers in object order.
constexpr CompiledFunction kFunctions[] = {
    {"kzl_Room_room0_Create", RoomCreate, nullptr},
    CODE_ROW(kzl_Object_obj_lightui_checkbox_PreCreate_0),
    CODE_ROW(kzl_Object_obj_lightui_container_PreCreate_0),
    CODE_ROW(kzl_Object_obj_lightui_icon_button_PreCreate_0),
    CODE_ROW(kzl_Object_obj_lightui_label_PreCreate_0),
    CODE_ROW(kzl_Object_obj_lightui_label_right_align_PreCreate_0),
    CODE_ROW(kzl_Object_obj_lightui_level_button_PreCreate_0),
    CODE_ROW(kzl_Object_obj_lightui_level_complete_badge_PreCreate_0),
    CODE_ROW(kzl_Object_obj_lightui_menu_button_PreCreate_0),
    CODE_ROW(kzl_Object_obj_lightui_panel_PreCreate_0),
    CODE_ROW(kzl_Object_obj_lightui_panel_container_PreCreate_0),
    CODE_ROW(kzl_Object_obj_lightui_radio_PreCreate_0),
    CODE_ROW(kzl_Object_obj_lightui_scroll_box_PreCreate_0),
    CODE_ROW(kzl_Object_obj_lightui_scroll_box_dummy_PreCreate_0),
    CODE_ROW(kzl_Object_obj_lightui_slider_PreCreate_0),
    CODE_ROW(kzl_Object_obj_lightui_toggle_PreCreate_0),
    CODE_ROW(kzl_Object_obj_lightui_window_PreCreate_0),
};

std::vector<uint8_t> WidgetGame() {
    TestGame game;
    game.header.roomOrder = {0};
    game.objects.resize(objects::obj_lightui_window + 1);
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(game_testing::kWidgetObjectNames)); ++i) {
        game.objects[static_cast<size_t>(objects::obj_lightui_checkbox + i)] = game_testing::TestObject(
            game_testing::kWidgetObjectNames[i], -1, -1, {datafile::ObjectEvent{EVENT_PRE_CREATE, 0, 1 + i}});
    }
    datafile::RoomInfo room = TestRoom("room0", {}, 100001);
    room.width = 1024;
    room.height = 600;
    room.creationCode = 0;
    return TestGame_BuildWithBlockSprite(game, room);
}

Value Get(CInstance* instance, var::Slot slot) { return Value(kzl::Slot(instance, slot)); }

TEST(WidgetTreeRun, AWindowBuiltByTheRoomHoldsItsLabelAndButtonInCreationOrder) {
    game_testing::RunFunctions = kFunctions;
    RunnerHarness harness(WidgetGame(), game_testing::RunLink);
    ASSERT_TRUE(harness.Started()) << harness.ConsoleLog();
    harness.RunFrames(10);
    const std::vector<CInstance*> windows = game_testing::InstancesOf(objects::obj_lightui_window);
    const std::vector<CInstance*> labels = game_testing::InstancesOf(objects::obj_lightui_label);
    const std::vector<CInstance*> buttons = game_testing::InstancesOf(objects::obj_lightui_icon_button);
    ASSERT_EQ(windows.size(), 1u);
    ASSERT_EQ(labels.size(), 1u);
    ASSERT_EQ(buttons.size(), 1u);
    CInstance* window = windows[0];
    CInstance* button = buttons[0];
    EXPECT_EQ(game_testing::Numbers(Get(window, var::_children)),
              (std::vector<double>{static_cast<double>(labels[0]->id), static_cast<double>(button->id)}));
    EXPECT_EQ(Get(labels[0], var::_parent).Real(), window->id);
    EXPECT_EQ(Get(button, var::_parent).Real(), window->id);
    EXPECT_EQ(Get(button, var::_w).Real(), 16);
    EXPECT_EQ(Get(button, var::_h).Real(), 16);
    {
        kzl::Scope s(button, button, "test");
        kzl::CallScript(s, kzl_Script_lightui_object_positioning);
    }
    EXPECT_EQ(Get(button, var::button_x).Real(), 110);
    EXPECT_EQ(Get(button, var::button_y).Real(), 60);
    EXPECT_EQ(harness.End(), 0);
}

}  // namespace widget_tree_run_test
