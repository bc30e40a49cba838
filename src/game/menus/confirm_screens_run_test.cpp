// The two confirmation screens in the game run headless: each window centred in its room (an odd difference halved
// downwards) with its caption, its two choices and the close button on the caption bar; Escape and the confirm input
// leave for the main menu without deleting or ending anything; on the delete screen a press outside the window
// leaves too (the part of the close button above the window counts as outside) and one inside on no widget does
// nothing; the destructive buttons delete the player or end the game; the exit screen silences the sound.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/menus/testing/menu_script_run.h"
#include "game/testing/builtin_recorder.h"
#include "game/testing/room_instances.h"
#include "game/legacy/object_depths.h"
#include "game_asset_indices.h"
#include "world/room.h"
#include "world/run_state.h"

namespace confirm_screens_run_test {

using kzl::Value;

constexpr double kSafeGreen = 8 + 64 * 256 + 8 * 65536;
constexpr double kDestructiveRed = 96 + 16 * 256 + 16 * 65536;
constexpr int kIconHalfWidth = 40, kIconHalfHeight = 32;  // of the icon sheet's frames

// Player sections as the ini writer lays them out.
constexpr const char* kAnnSection = "[Player0]\r\nCfgPlayerName=\"Ann\"\r\n";
constexpr const char* kBobSection = "[Player1]\r\nCfgPlayerName=\"Bob\"\r\n";

class ConfirmScreensRun : public game_testing::MenuScriptRunTest {
protected:
    void SetUp() override {
        MenuScriptRunTest::SetUp();
        SetGlobal(var::MsgLog, 0);  // room moves are logged at trace level
        SetGlobal(var::NameToBeDeleted, "Bob");
        WriteConfig(std::string(kAnnSection) + kBobSection);
        BecomePlayer("Ann");
    }
    static std::vector<std::string> AnnAndBob() { return {"Ann", "Bob"}; }

    static double Number(CInstance* instance, var::Slot slot) { return Value(kzl::Slot(instance, slot)).Real(); }
    static Value Of(CInstance* instance, var::Slot slot) { return Value(kzl::Slot(instance, slot)); }
    // How many times the log says the main menu was requested since the mark.
    size_t MainMenuRequestsSince(size_t mark) const {
        const std::string log = LogSince(mark);
        const std::string line = "@RoomGoto() Moving to room: RoomMainMenu";
        size_t count = 0;
        for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++count;
        return count;
    }
};

TEST_F(ConfirmScreensRun, EachWindowIsCentredWithItsCaptionChoicesAndCloseButton) {
    const struct Button {
        double x, y, frame;
        const char* id;
        int callback;
    } deleteButtons[] = {
        {58, 96, 33, "ButtonCancelDelete", scripts::RoomConfirmButtonCallback},
        {58, 206, 34, "ButtonDoDelete", scripts::RoomConfirmButtonCallback},
        {616, -32, 0, "ButtonCancelDelete", scripts::RoomConfirmButtonCallback},
    },
      exitButtons[] = {
          {58, 86, 7, "ButtonOK", scripts::RoomConfirmButtonCallback},
          {58, 196, 8, "ButtonExit", scripts::RoomConfirmButtonCallback},
          {556, -32, 0, "ButtonOK", scripts::RoomOptionsButtonCallback},
      };
    const struct Label {
        double x, y;
        const char* text;
        double colour;
    } deleteLabels[] = {{142, 110, " No, keep it", kSafeGreen}, {142, 220, " Yes, delete it", kDestructiveRed}},
      exitLabels[] = {{140, 100, " Back to the Game ", kSafeGreen}, {140, 210, " Exit Game", kDestructiveRed}};
    const struct {
        int room;
        int controller;
        double x, y, w, h;
        const char* caption;
        const Button* buttons;
        const Label* labels;
        const char* closeTooltip;
    } screens[] = {
        {rooms::RoomConfirmDelete, objects::ObjRoomConfirmDelete, 182, 125, 660, 350, " Delete Bob? ", deleteButtons,
         deleteLabels, " Cancel delete "},
        {rooms::RoomConfirmExit, objects::ObjRoomConfirmExit, 212, 95, 600, 410, "Exit Game?", exitButtons, exitLabels,
         " Back to the Game "},
    };
    for (const auto& screen : screens) {
        Enter(screen.room);
        const std::vector<CInstance*> windows = game_testing::InstancesOf(objects::obj_lightui_window);
        ASSERT_EQ(windows.size(), 1u) << screen.room;
        CInstance* window = windows[0];
        EXPECT_EQ(Number(window, var::_x), screen.x) << screen.room;
        EXPECT_EQ(Number(window, var::_y), screen.y) << screen.room;
        EXPECT_EQ(Number(window, var::_w), screen.w) << screen.room;
        EXPECT_EQ(Number(window, var::_h), screen.h) << screen.room;
        EXPECT_EQ(Of(window, var::_t), screen.caption) << screen.room;
        EXPECT_EQ(Number(window, var::_o), 31) << screen.room;
        EXPECT_EQ(Number(window, var::_color), 0xFFFFFF) << screen.room;

        const std::vector<CInstance*> buttons = game_testing::InstancesOf(objects::obj_lightui_icon_button);
        ASSERT_EQ(buttons.size(), 3u) << screen.room;
        for (size_t i = 0; i < buttons.size(); ++i) {
            const Button& expected = screen.buttons[i];
            EXPECT_EQ(Number(buttons[i], var::_x), expected.x) << screen.room << " button " << i;
            EXPECT_EQ(Number(buttons[i], var::_y), expected.y) << screen.room << " button " << i;
            EXPECT_EQ(Number(buttons[i], var::_sprite), sprites::spr_255_icon_button_sheet) << i;
            EXPECT_EQ(Number(buttons[i], var::_index), expected.frame) << screen.room << " button " << i;
            EXPECT_EQ(Of(buttons[i], var::_id), expected.id) << screen.room << " button " << i;
            EXPECT_EQ(Number(buttons[i], var::_cb), expected.callback) << screen.room << " button " << i;
            EXPECT_EQ(Of(buttons[i], var::_parent), Value(static_cast<double>(window->id)))
                << screen.room << " button " << i;
        }
        EXPECT_EQ(Of(buttons[2], var::_tooltipText), screen.closeTooltip) << screen.room;

        const std::vector<CInstance*> labels = game_testing::InstancesOf(objects::obj_lightui_label);
        ASSERT_EQ(labels.size(), 2u) << screen.room;
        for (size_t i = 0; i < labels.size(); ++i) {
            const Label& expected = screen.labels[i];
            EXPECT_EQ(Number(labels[i], var::_x), expected.x) << screen.room << " label " << i;
            EXPECT_EQ(Number(labels[i], var::_y), expected.y) << screen.room << " label " << i;
            EXPECT_EQ(Of(labels[i], var::_t), expected.text) << screen.room << " label " << i;
            EXPECT_EQ(Number(labels[i], var::_font), 1) << screen.room << " label " << i;
            EXPECT_EQ(Number(labels[i], var::_color), expected.colour) << screen.room << " label " << i;
        }

        // A room one pixel wider or taller centres the window on the same place.
        CurrentRoom->width += 1;
        CurrentRoom->height += 1;
        CInstance* wider = Instance_FindById(Value_GetInt32(
            Call(kzl_Script_instance_create, 0, 0, screen.controller).Raw()));
        ASSERT_NE(wider, nullptr);
        EXPECT_EQ(Of(wider, var::_MenuX), Value(screen.x)) << screen.room;
        EXPECT_EQ(Of(wider, var::_MenuY), Value(screen.y)) << screen.room;
    }
}

TEST_F(ConfirmScreensRun, EscapeAndTheConfirmInputLeaveForTheMainMenuAndNeverDeleteOrEnd) {
    for (const int room : {rooms::RoomConfirmDelete, rooms::RoomConfirmExit}) {
        for (const SDL_Keycode key : {SDLK_ESCAPE, SDLK_SPACE}) {
            EXPECT_EQ(LeaveWithKey(room, key), rooms::RoomMainMenu) << room << " key " << key;
            EXPECT_TRUE(run::gameRunning) << room << " key " << key;
        }
    }
    EXPECT_EQ(StoredPlayerNames(), AnnAndBob());
}

TEST_F(ConfirmScreensRun, OnTheDeleteScreenOnlyAPressOutsideTheWindowLeaves) {
    Enter(rooms::RoomConfirmDelete);
    // Inside the window (182, 125)-(842, 475), on no widget: nothing.
    ClickAt(600, 400);
    EXPECT_EQ(run::currentRoomIndex, rooms::RoomConfirmDelete);
    // The close button's part above the window: the main menu at the press, not the players screen at the release.
    ClickAt(798 + kIconHalfWidth, 110);
    EXPECT_EQ(run::currentRoomIndex, rooms::RoomMainMenu);
    // Anywhere else outside.
    Enter(rooms::RoomConfirmDelete);
    ClickAt(20, 20);
    EXPECT_EQ(run::currentRoomIndex, rooms::RoomMainMenu);
    // Escape and an outside press in one step ask for the main menu twice.
    Enter(rooms::RoomConfirmDelete);
    game_testing::PushPointerTo(20, 20);
    harness->RunFrames(2);
    const size_t mark = LogMark();
    game_testing::PushKey(true, SDLK_ESCAPE);
    game_testing::PushButton(true, 20, 20);
    for (int frame = 0; frame < 4 && run::currentRoomIndex == rooms::RoomConfirmDelete; ++frame) harness->RunFrames(1);
    EXPECT_EQ(MainMenuRequestsSince(mark), 2u);
    game_testing::PushKey(false, SDLK_ESCAPE);
    game_testing::PushButton(false, 20, 20);
    harness->RunFrames(2);
    EXPECT_EQ(run::currentRoomIndex, rooms::RoomMainMenu);
    EXPECT_EQ(StoredPlayerNames(), AnnAndBob());
    // The exit screen has no such rule.
    Enter(rooms::RoomConfirmExit);
    ClickAt(20, 20);
    EXPECT_EQ(run::currentRoomIndex, rooms::RoomConfirmExit);
}

TEST_F(ConfirmScreensRun, TheDestructiveButtonsDeleteThePlayerAndEndTheGame) {
    Enter(rooms::RoomConfirmDelete);
    ClickAt(182 + 58 + kIconHalfWidth, 125 + 206 + kIconHalfHeight);
    EXPECT_EQ(run::currentRoomIndex, rooms::RoomUsersKb);
    EXPECT_EQ(ReadConfig().find("Bob"), std::string::npos);
    EXPECT_NE(ReadConfig().find("Ann"), std::string::npos);

    {
        game_testing::BuiltinRecorder recorder({}, {"audio_stop_all"});
        Enter(rooms::RoomConfirmExit);
        EXPECT_EQ(recorder.Calls(), std::vector<std::string>{"audio_stop_all()"});
    }
    const size_t mark = LogMark();
    ClickAt(212 + 58 + kIconHalfWidth, 95 + 196 + kIconHalfHeight);
    EXPECT_NE(LogSince(mark).find("Game Ended at "), std::string::npos);
    EXPECT_FALSE(run::gameRunning);
}

}  // namespace confirm_screens_run_test
