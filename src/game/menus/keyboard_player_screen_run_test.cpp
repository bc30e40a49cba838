// The player screen for a physical keyboard in the game run headless on its own data file: the window, label, list,
// OK icon and name box where the screen puts them; the stored players listed highest section first without the
// guest, the current player (in any letter case) and nameless sections, long names shortened only in their labels;
// Enter leaving as it goes down and Escape as it comes up, the name box's text (typed or picked and edited) handed
// over at room end; a delete icon leading to the confirmation for its name.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/menus/player_list_callbacks.h"
#include "game/menus/testing/menu_script_run.h"
#include "game/testing/pushed_input.h"
#include "game/testing/room_instances.h"
#include "game/units/unit_member.h"
#include "game_asset_indices.h"
#include "world/game_builtins.h"
#include "world/run_state.h"

namespace keyboard_player_screen_run_test {

using game_testing::InstancesOf;
using kzl::Value;

constexpr const char* kTwentyLetters = "Abcdefghijklmnopqrst";
constexpr const char* kEighteenLetters = "Abcdefghijklmnopqr";

// Sections out of order, as a file edited by hand may hold them: two hold "Carl"; the guest, a name differing from
// the current "Bob" only in case, a nameless section and one past the search are not listed.
constexpr const char* kPlayers =
    "[Player0]\r\nCfgPlayerName=\"Ann\"\r\n"
    "[Player7]\r\nCfgPlayerName=\"Carl\"\r\n"
    "[Player2]\r\nCfgPlayerName=\"Enter Your Name\"\r\n"
    "[Player5]\r\nCfgPlayerName=\"bob\"\r\n"
    "[Player3]\r\nCfgLevel=\"2\"\r\n"
    "[Player99]\r\nCfgPlayerName=\"Zed\"\r\n"
    "[Player9]\r\nCfgPlayerName=\"Carl\"\r\n"
    "[Player8]\r\nCfgPlayerName=\"Abcdefghijklmnopqrst\"\r\n"
    "[Player6]\r\nCfgPlayerName=\"Abcdefghijklmnopqr\"\r\n";

Value Of(CInstance* instance, var::Slot slot) { return Value(kzl::Slot(instance, slot)); }

// The widgets of an object, top to bottom.
std::vector<CInstance*> ByRow(int object) {
    std::vector<CInstance*> found = InstancesOf(object);
    std::stable_sort(found.begin(), found.end(),
                     [](CInstance* a, CInstance* b) { return Of(a, var::_y).Real() < Of(b, var::_y).Real(); });
    return found;
}

class KeyboardPlayerScreenRun : public game_testing::MenuScriptRunTest {
protected:
    void TearDown() override {
        if (harness) {
            EXPECT_EQ(harness->ConsoleLog().find("ERROR"), std::string::npos) << harness->ConsoleLog();
        }
        MenuScriptRunTest::TearDown();
    }

    // Enters the screen with the current player's name; answers its controller, which the scripts the test calls
    // then run as (the first room's main controller has gone with its room).
    CInstance* EnterScreen(const Value& currentName) {
        SetGlobal(var::CfgPlayerName, currentName);
        Command_RoomGoto(rooms::RoomUsersKb);
        harness->RunFrames(1);
        EXPECT_EQ(run::currentRoomIndex, rooms::RoomUsersKb);
        const std::vector<CInstance*> screens = InstancesOf(objects::ObjRoomUsersKb);
        EXPECT_EQ(screens.size(), 1u);
        controller = screens.empty() ? nullptr : screens[0];
        return controller;
    }
    static Value NameBox() { return Global(var::InputBoxNameInst); }
    static Value BoxText() { return kzl::Member(NameBox(), var::InputBoxText); }

    // Runs frames while the room stays the screen, at most the count; answers the frames run.
    int RunWhileOnScreen(int most) {
        int frames = 0;
        while (run::currentRoomIndex == rooms::RoomUsersKb && frames < most) {
            harness->RunFrames(1);
            ++frames;
        }
        return frames;
    }
};

TEST_F(KeyboardPlayerScreenRun, TheWindowLabelListOkIconAndNameBoxStandWhereTheScreenPutsThem) {
    WriteConfig(kPlayers);
    CInstance* screen = EnterScreen("Bob");
    ASSERT_NE(screen, nullptr);
    {
        kzl::Scope s(screen, screen, "test");
        EXPECT_EQ(s.Var(builtin_var::depth).Real(), -100000);
    }
    EXPECT_EQ(Global(var::NewPlayerName), "Bob");

    const std::vector<CInstance*> windows = InstancesOf(objects::obj_lightui_window);
    ASSERT_EQ(windows.size(), 1u);
    CInstance* window = windows[0];
    EXPECT_EQ(Of(window, var::_x).Real(), 36);
    EXPECT_EQ(Of(window, var::_y).Real(), 40);
    EXPECT_EQ(Of(window, var::_w).Real(), 952);
    EXPECT_EQ(Of(window, var::_h).Real(), 524);
    EXPECT_EQ(Of(window, var::_t), Global(var::TextMenuEnterPlayerName));
    EXPECT_EQ(Of(window, var::_o).Real(), 31);
    EXPECT_EQ(Of(window, var::_color).Real(), 16777215);

    const std::vector<CInstance*> labels = InstancesOf(objects::obj_lightui_label);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(Of(labels[0], var::_x).Real(), 40);
    EXPECT_EQ(Of(labels[0], var::_y).Real(), 56);
    EXPECT_EQ(Of(labels[0], var::_t), " Name: ");
    EXPECT_EQ(Of(labels[0], var::_font).Real(), 1);
    EXPECT_EQ(Of(labels[0], var::_color).Real(), 65280);
    EXPECT_EQ(Of(labels[0], var::_parent).Real(), window->id);

    const std::vector<CInstance*> boxes = InstancesOf(objects::obj_lightui_scroll_box);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(Of(boxes[0], var::_x_offset).Real(), 50);
    EXPECT_EQ(Of(boxes[0], var::_y_offset).Real(), 150);
    EXPECT_EQ(Of(boxes[0], var::_w).Real(), 852);
    EXPECT_EQ(Of(boxes[0], var::_h).Real(), 250);
    EXPECT_EQ(Of(boxes[0], var::_scroll_step).Real(), 10);

    std::vector<CInstance*> okIcons;
    for (CInstance* icon : InstancesOf(objects::obj_lightui_icon_button)) {
        if (Of(icon, var::_id) == "ButtonOK") okIcons.push_back(icon);
    }
    ASSERT_EQ(okIcons.size(), 1u);
    EXPECT_EQ(Of(okIcons[0], var::_x).Real(), 904);
    EXPECT_EQ(Of(okIcons[0], var::_y).Real(), -32);
    EXPECT_EQ(Of(okIcons[0], var::_sprite).Real(), sprites::spr_255_icon_button_sheet);
    EXPECT_EQ(Of(okIcons[0], var::_index).Real(), 0);
    EXPECT_EQ(Of(okIcons[0], var::_cb).Real(), scripts::RoomOptionsButtonCallback);
    EXPECT_EQ(Of(okIcons[0], var::_parent).Real(), window->id);
    EXPECT_EQ(Of(okIcons[0], var::_tooltipText), Global(var::TextTooltipReturn));

    // The name box is a room instance of its own, focused, with the current name and both carets after it.
    const std::vector<CInstance*> nameBoxes = InstancesOf(objects::ObjInputBoxNoSurface);
    ASSERT_EQ(nameBoxes.size(), 1u);
    CInstance* box = nameBoxes[0];
    EXPECT_EQ(NameBox().Real(), box->id);
    {
        kzl::Scope s(box, box, "test");
        EXPECT_EQ(s.Var(builtin_var::x).Real(), 186);
        EXPECT_EQ(s.Var(builtin_var::y).Real(), 95);
    }
    const struct {
        var::Slot slot;
        double value;
    } boxValues[] = {
        {var::InputBoxWidth, 270},
        {var::InputBoxHeight, 40},
        {var::InputBoxOffsetX, 5},
        {var::InputBoxOffsetY, 2},
        {var::InputBoxFont, 1},
        {var::InputBoxStrokeColour, 65280},
        {var::InputBoxStrokeAlpha, 1},
        {var::InputBoxFillColour, 12632256},
        {var::InputBoxFillAlpha, 0.7},
        {var::InputBoxFontColour, 0},
        {var::InputBoxFontAlpha, 1},
        {var::InputBoxCursorColour, 255},
        {var::InputBoxCursorAlpha, 1},
        {var::InputBoxCursorSelectColour, 0x00F0F0},
        {var::InputBoxCursorSelectAlpha, 1},
        {var::InputBoxCursorSelectTextColour, 0},
        {var::InputBoxCursorSelectTextAlpha, 1},
        {var::InputBoxActive, 1},
        {var::InputBoxCursorPosition, 3},
        {var::InputBoxCursorSecondaryPosition, 3},
    };
    for (const auto& [slot, value] : boxValues) EXPECT_EQ(Of(box, slot).Real(), value) << slot;
    EXPECT_EQ(Of(box, var::InputBoxText), "Bob");
}

TEST_F(KeyboardPlayerScreenRun, StoredPlayersAreListedHighestSectionFirstWithTheirDeleteIcons) {
    WriteConfig(kPlayers);
    ASSERT_NE(EnterScreen("Bob"), nullptr);
    const std::vector<CInstance*> rows = ByRow(objects::obj_lightui_menu_button);
    std::vector<CInstance*> deleteIcons;
    for (CInstance* icon : ByRow(objects::obj_lightui_icon_button)) {
        if (Of(icon, var::_cb).Real() == scripts::RoomNameDeleteConfirmCallback) deleteIcons.push_back(icon);
    }
    const struct {
        const char* name;
        const char* text;
    } expected[] = {
        {"Carl", " Carl "},
        {kTwentyLetters, " Abcdefghijklmno... "},
        {"Carl", " Carl "},
        {kEighteenLetters, " Abcdefghijklmnopqr "},
        {"Ann", " Ann "},
    };
    ASSERT_EQ(rows.size(), std::size(expected));
    ASSERT_EQ(deleteIcons.size(), std::size(expected));
    const double buttonWidth = Of(rows[0], var::_w).Real();
    EXPECT_GT(buttonWidth, 0);
    for (size_t k = 0; k < std::size(expected); ++k) {
        CInstance* row = rows[k];
        EXPECT_EQ(Of(row, var::_x).Real(), 90) << k;
        EXPECT_EQ(Of(row, var::_y).Real(), 10 + 70.0 * k) << k;
        EXPECT_EQ(Of(row, var::_w).Real(), buttonWidth) << k;
        EXPECT_EQ(Of(row, var::_t), expected[k].text) << k;
        EXPECT_EQ(Of(row, var::_id), expected[k].name) << k;
        EXPECT_EQ(Of(row, var::_cb).Real(), scripts::RoomUsersButtonCallback) << k;
        EXPECT_EQ(Of(row, var::_tooltipText), Global(var::TextTooltipNameSelect)) << k;
        CInstance* remove = deleteIcons[k];
        EXPECT_EQ(Of(remove, var::_x).Real(), 650) << k;
        EXPECT_EQ(Of(remove, var::_y).Real(), 2 + 70.0 * k) << k;
        EXPECT_EQ(Of(remove, var::_sprite).Real(), sprites::spr_255_icon_button_sheet) << k;
        EXPECT_EQ(Of(remove, var::_index).Real(), 32) << k;
        EXPECT_EQ(Of(remove, var::_id), expected[k].name) << k;
        EXPECT_EQ(Of(remove, var::_tooltipText), " Delete Player? ") << k;
    }
    // 24 widths of the letter A in the font the screen was made in.
    kzl::Scope s(controller, controller, "test");
    EXPECT_EQ(buttonWidth, 24 * fn::string_width(s, "A").Real());

    // Picking the long name puts all of it into the box.
    Call(kzl_Script_RoomUsersButtonCallback, Of(rows[1], var::_id));
    EXPECT_EQ(BoxText(), kTwentyLetters);
}

TEST_F(KeyboardPlayerScreenRun, TheGuestStartsWithAnEmptyBoxAndNoFileListsNoOne) {
    WriteConfig(kPlayers);
    ASSERT_NE(EnterScreen(Global(var::CfgGuestName)), nullptr);
    EXPECT_EQ(BoxText(), "");
    EXPECT_EQ(kzl::Member(NameBox(), var::InputBoxCursorPosition).Real(), 0);
    // "bob" is not the current player now.
    EXPECT_EQ(InstancesOf(objects::obj_lightui_menu_button).size(), 6u);

    std::filesystem::remove(ConfigPath());
    ASSERT_NE(EnterScreen("Bob"), nullptr);
    EXPECT_TRUE(InstancesOf(objects::obj_lightui_menu_button).empty());
    EXPECT_EQ(InstancesOf(objects::obj_lightui_window).size(), 1u);
    EXPECT_EQ(BoxText(), "Bob");
    // The box of the earlier visit went with it.
    EXPECT_EQ(InstancesOf(objects::ObjInputBoxNoSurface).size(), 1u);
}

TEST_F(KeyboardPlayerScreenRun, EnterLeavesAsItGoesDownAndEscapeAsItComesUp) {
    // Enter, held: the menu follows while the key is still down.
    ASSERT_NE(EnterScreen("Bob"), nullptr);
    game_testing::PushKey(true, SDLK_RETURN);
    RunWhileOnScreen(3);
    EXPECT_EQ(run::currentRoomIndex, rooms::RoomMainMenu);
    game_testing::PushKey(false, SDLK_RETURN);
    harness->RunFrames(2);
    EXPECT_EQ(Global(var::NewPlayerName), "Bob");

    // Escape, held: nothing until it is let go.
    ASSERT_NE(EnterScreen("Bob"), nullptr);
    game_testing::PushKey(true, SDLK_ESCAPE);
    RunWhileOnScreen(5);
    EXPECT_EQ(run::currentRoomIndex, rooms::RoomUsersKb);
    game_testing::PushKey(false, SDLK_ESCAPE);
    RunWhileOnScreen(3);
    EXPECT_EQ(run::currentRoomIndex, rooms::RoomMainMenu);
}

TEST_F(KeyboardPlayerScreenRun, ThePickedNameAsEditedIsHandedOverAtRoomEnd) {
    WriteConfig(kPlayers);
    ASSERT_NE(EnterScreen("Bob"), nullptr);
    Call(kzl_Script_RoomUsersButtonCallback, "Carl");
    EXPECT_EQ(Global(var::NewPlayerName), "Carl");
    kzl::SetMember(NameBox(), var::InputBoxCursorPosition, 4);
    kzl::SetMember(NameBox(), var::InputBoxCursorSecondaryPosition, 4);
    game_testing::PushTypedLetter(SDLK_a, "a");
    harness->RunFrames(2);
    ASSERT_EQ(BoxText(), "Carla");
    game_testing::PushKey(true, SDLK_RETURN);
    RunWhileOnScreen(3);
    EXPECT_EQ(run::currentRoomIndex, rooms::RoomMainMenu);
    EXPECT_EQ(Global(var::NewPlayerName), "Carla");
    // The screen's controller took its name box with it.
    EXPECT_TRUE(InstancesOf(objects::ObjInputBoxNoSurface).empty());
    game_testing::PushKey(false, SDLK_RETURN);
    harness->RunFrames(1);
}

TEST_F(KeyboardPlayerScreenRun, ADeleteIconLeadsToTheConfirmationForItsName) {
    WriteConfig(kPlayers);
    ASSERT_NE(EnterScreen("Bob"), nullptr);
    harness->RunFrames(2);
    // The first row's icon, in view at the top of the list.
    CInstance* carlDelete = nullptr;
    for (CInstance* icon : ByRow(objects::obj_lightui_icon_button)) {
        if (carlDelete == nullptr && Of(icon, var::_id) == "Carl") carlDelete = icon;
    }
    ASSERT_NE(carlDelete, nullptr);
    const int x = static_cast<int>(Of(carlDelete, var::button_x).Real() + Of(carlDelete, var::_w).Real() / 2);
    const int y = static_cast<int>(Of(carlDelete, var::button_y).Real() + Of(carlDelete, var::_h).Real() / 2);
    game_testing::PushPointerTo(x, y);
    harness->RunFrames(2);
    game_testing::PushButton(true, x, y);
    harness->RunFrames(2);
    game_testing::PushButton(false, x, y);
    RunWhileOnScreen(4);
    EXPECT_EQ(run::currentRoomIndex, rooms::RoomConfirmDelete);
    EXPECT_EQ(Global(var::NameToBeDeleted), "Carl");
    // Only the confirmation deletes.
    EXPECT_EQ(ReadConfig(), kPlayers);
}

// From a fresh save, whose player is the guest: a name typed into the empty box is the one handed to the main menu.
TEST_F(KeyboardPlayerScreenRun, ANameTypedOnAFreshSaveReachesTheMainMenu) {
    ASSERT_EQ(Global(var::CfgPlayerName), Global(var::CfgGuestName));
    ASSERT_NE(EnterScreen(Global(var::CfgPlayerName)), nullptr);
    for (const auto& [key, letter] : {std::pair{SDLK_a, "A"}, std::pair{SDLK_n, "n"}, std::pair{SDLK_n, "n"}}) {
        // Two frames a letter: the box takes one key a step, and a frame may take its events in the next.
        game_testing::PushTypedLetter(key, letter);
        harness->RunFrames(2);
    }
    game_testing::PushKey(true, SDLK_RETURN);
    RunWhileOnScreen(3);
    EXPECT_EQ(run::currentRoomIndex, rooms::RoomMainMenu);
    EXPECT_STREQ(Global(var::NewPlayerName).Text(), "Ann");
    game_testing::PushKey(false, SDLK_RETURN);
    harness->RunFrames(1);
}

}  // namespace keyboard_player_screen_run_test
