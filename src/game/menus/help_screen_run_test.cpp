// The help screen in the game run headless: each help line a label in its own row of the scroll box, a number
// colouring the line after it and sharing its row, an entry that is neither still taking a row and a number at the
// end colouring nothing; the web-link row and the close button belong to the window, not to the box; the window
// has no caption bar; Escape and the confirm input leave for the main menu.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "game/game_variables.h"
#include "game/menus/testing/menu_script_run.h"
#include "game/testing/room_instances.h"
#include "game_asset_indices.h"
#include "world/run_state.h"

namespace help_screen_run_test {

using kzl::Value;

constexpr double kHelpWhite = 0xFFFFFF;

class HelpScreenRun : public game_testing::MenuScriptRunTest {
protected:
    static Value Of(CInstance* instance, var::Slot slot) { return Value(kzl::Slot(instance, slot)); }
    static double Number(CInstance* instance, var::Slot slot) { return Of(instance, slot).Real(); }
    static Value Lines(std::initializer_list<Value> entries) {
        Value lines;
        int32_t i = 0;
        for (const Value& entry : entries) kzl::SetElement(lines, i++, entry);
        return lines;
    }
};

TEST_F(HelpScreenRun, EachLineTakesItsRowAndColourInTheScrollBox) {
    const struct Line {
        const char* text;
        double row;
        double colour;
    } coloured[] = {{"A", 0, kHelpWhite}, {"B", 1, 255}, {"C", 2, kHelpWhite}},
      skipped[] = {{"A", 0, kHelpWhite}, {"B", 2, 0x00FF00}}, trailing[] = {{"A", 0, kHelpWhite}};
    const struct {
        Value lines;
        const Line* expected;
        size_t count;
    } cases[] = {
        {Lines({"A", 255, "B", "C"}), coloured, std::size(coloured)},
        {Lines({"A", Value(), 0x00FF00, "B"}), skipped, std::size(skipped)},
        {Lines({"A", 255}), trailing, std::size(trailing)},
    };
    for (const auto& c : cases) {
        SetGlobal(var::TextHelpArr, c.lines);
        Enter(rooms::RoomHelp);
        ASSERT_TRUE(run::gameRunning) << harness->ConsoleLog();
        const std::vector<CInstance*> boxes = game_testing::InstancesOf(objects::obj_lightui_scroll_box);
        ASSERT_EQ(boxes.size(), 1u);
        const std::vector<CInstance*> labels = game_testing::InstancesOf(objects::obj_lightui_label);
        ASSERT_EQ(labels.size(), c.count);
        for (size_t i = 0; i < c.count; ++i) {
            const Line& line = c.expected[i];
            EXPECT_EQ(Of(labels[i], var::_t), line.text) << i;
            EXPECT_EQ(Number(labels[i], var::_x), 8) << line.text;
            EXPECT_EQ(Number(labels[i], var::_y), line.row * 36) << line.text;
            EXPECT_EQ(Number(labels[i], var::_color), line.colour) << line.text;
            EXPECT_EQ(Number(labels[i], var::_font), 1) << line.text;
            // Held by a wrapper of the box, which moves it as the box scrolls.
            CInstance* wrapper = Instance_FindById(Value_GetInt32(Of(labels[i], var::_parent).Raw()));
            ASSERT_NE(wrapper, nullptr) << line.text;
            EXPECT_EQ(Of(wrapper, var::_parent), Value(static_cast<double>(boxes[0]->id))) << line.text;
        }
        Enter(rooms::RoomMainMenu);
    }
}

TEST_F(HelpScreenRun, TheLinksAndTheCloseButtonBelongToTheCaptionlessWindow) {
    SetGlobal(var::TextHelpArr, Lines({"A"}));
    Enter(rooms::RoomHelp);
    const std::vector<CInstance*> windows = game_testing::InstancesOf(objects::obj_lightui_window);
    ASSERT_EQ(windows.size(), 1u);
    CInstance* window = windows[0];
    EXPECT_EQ(Number(window, var::_x), 36);
    EXPECT_EQ(Number(window, var::_y), 40);
    EXPECT_EQ(Number(window, var::_w), 952);
    EXPECT_EQ(Number(window, var::_h), 548);
    EXPECT_EQ(Of(window, var::_t), "   Help   ");
    EXPECT_EQ(Number(window, var::_o), 5);
    const struct {
        double x, y;
        const char* id;
    } buttons[] = {
        {120, 478, "ButtonDurnwhale"}, {320, 478, "ButtonYoutube"}, {520, 478, "ButtonFacebook"},
        {720, 478, "ButtonTwitter"},   {904, -32, "ButtonOK"},
    };
    const std::vector<CInstance*> icons = game_testing::InstancesOf(objects::obj_lightui_icon_button);
    ASSERT_EQ(icons.size(), std::size(buttons));
    for (size_t i = 0; i < icons.size(); ++i) {
        EXPECT_EQ(Number(icons[i], var::_x), buttons[i].x) << buttons[i].id;
        EXPECT_EQ(Number(icons[i], var::_y), buttons[i].y) << buttons[i].id;
        EXPECT_EQ(Of(icons[i], var::_id), buttons[i].id);
        EXPECT_EQ(Of(icons[i], var::_parent), Value(static_cast<double>(window->id))) << buttons[i].id;
    }
    EXPECT_EQ(Number(icons[4], var::_cb), scripts::RoomOptionsButtonCallback);
    EXPECT_EQ(Number(icons[4], var::_index), 0);
    EXPECT_EQ(Of(icons[4], var::_tooltipText), " Back to the Game ");
}

TEST_F(HelpScreenRun, EscapeAndTheConfirmInputLeaveForTheMainMenu) {
    for (const SDL_Keycode key : {SDLK_ESCAPE, SDLK_SPACE}) {
        EXPECT_EQ(LeaveWithKey(rooms::RoomHelp, key), rooms::RoomMainMenu) << key;
    }
}

}  // namespace help_screen_run_test
