// The level outcome screens in the game run headless: each window centred in the view with its caption (the
// level counted from 1 and capped at the last, the level moved to, the two spaces of the won caption), its buttons
// and captions in order with the corner button's id and tooltip; the idle time-outs at room speed 50 (and the lost
// screen's first step in the shell's automatic test mode); Escape and the confirm input together leaving once; the
// animal drawn at twice its size with the lost and level-complete washes; and a frame of the lost screen showing
// the caption and the animal, with Escape leading to the loading room.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/menus/level_outcome_screens.h"
#include "game/menus/testing/screen_room_run.h"
#include "game/menus/testing/scripted_escape.h"
#include "game/testing/builtin_recorder.h"
#include "game/testing/pushed_input.h"
#include "game/testing/saved_screen.h"
#include "game_asset_indices.h"
#include "world/run_state.h"

namespace level_outcome_screens_run_test {

using kzl::Value;

constexpr int kPink = 0xC8C8F8;  // (248, 200, 200)
constexpr int kGrey = 0xC0C0C0;

// One widget of a window, in child order: an icon button (with its frame and id) or a label (with its text and
// colour); the corner button alone has a tooltip.
struct Widget {
    bool icon;
    int x, y;
    int frame;
    const char* id;
    var::Slot text;
    int colour;
};
Widget Icon(int x, int y, int frame, const char* id, var::Slot tooltip = var::kSlotCount) {
    return {true, x, y, frame, id, tooltip, 0};
}
Widget Label(int x, int y, var::Slot text, int colour) { return {false, x, y, 0, "", text, colour}; }

struct Screen {
    const char* name;
    int room;
    int object;
    int idleSeconds;
    void (*alarm)(CInstance*, CInstance*);
    void (*step)(CInstance*, CInstance*);
    std::vector<Widget> widgets;
};

std::vector<Screen> Screens() {
    return {
        {"lost",
         rooms::RoomLost,
         objects::ObjRoomLost,
         40,
         kzl_Object_ObjRoomLost_Alarm_0,
         kzl_Object_ObjRoomLost_Step_0,
         {Icon(38, 468, 6, "ButtonAbandonGame"), Label(6, 422, var::TextMenuGameGotoMain, kPink),
          Icon(508, 468, 7, "ButtonRestartGame"), Label(476, 422, var::TextMenuGameTryAgain, kGrey),
          Icon(596, -36, 0, "ButtonRestartGame", var::TextMenuGameReturn)}},
        {"level complete",
         rooms::RoomNextLevel,
         objects::ObjRoomNextLevel,
         45,
         kzl_Object_ObjRoomNextLevel_Alarm_0,
         kzl_Object_ObjRoomNextLevel_Step_0,
         {Icon(38, 468, 6, "ButtonAbandonGame"), Label(6, 430, var::TextMenuGameGotoMain, kPink),
          Icon(502, 468, 7, "ButtonRestartGame"), Label(470, 430, var::TextMenuGameNextLevel, kGrey),
          Icon(596, -36, 0, "ButtonRestartGame", var::TextMenuGameNextLevel)}},
        {"won",
         rooms::RoomWon,
         objects::ObjRoomWon,
         60,
         kzl_Object_ObjRoomWon_Alarm_0,
         kzl_Object_ObjRoomWon_Step_0,
         {Icon(38, 468, 6, "ButtonAbandonGame"), Label(6, 422, var::TextMenuGameGotoMain, kPink),
          Icon(596, -36, 0, "ButtonAbandonGame", var::TextMenuGameReturn)}},
    };
}

class LevelOutcomeScreens : public game_testing::ScreenRoomRunTest {
protected:
    void SetUp() override {
        ScreenRoomRunTest::SetUp();
        SetGlobal(var::CfgDoruzuIndex, 0);
        SetGlobal(var::MsgLog, 0);  // the moves are logged at trace level
    }
    static double Number(CInstance* widget, var::Slot slot) { return Of(widget, slot).Real(); }
    // The moves to the loading room logged since the mark.
    long LoadingMoves(size_t mark) const {
        const std::string log = LogSince(mark);
        const std::string move = "@RoomGoto() Moving to room: RoomLoad]";
        long moves = 0;
        for (size_t at = log.find(move); at != std::string::npos; at = log.find(move, at + 1)) ++moves;
        return moves;
    }
};

TEST_F(LevelOutcomeScreens, EachWindowShowsItsCaptionAndButtons) {
    const double maxLevels = Global(var::MaxLevels).Real();
    const struct {
        int screen;
        double level;
        std::string caption;
    } captions[] = {
        {0, 6, "Rabbit - Level 7 Incomplete"},
        {0, maxLevels + 4, "Rabbit - Level " + std::to_string(static_cast<int>(maxLevels)) + " Incomplete"},
        {1, 1, "Rabbit moves to Level 2"},
        {2, 3, "Rabbit  Completed all levels"},
    };
    const std::vector<Screen> screens = Screens();
    for (const auto& c : captions) {
        const Screen& screen = screens[c.screen];
        SetGlobal(var::CfgLevel, c.level);
        EnterRoom(screen.room, screen.object);
        EXPECT_EQ(Number(window, var::_x), 192) << screen.name;
        EXPECT_EQ(Number(window, var::_y), 44) << screen.name;
        EXPECT_EQ(Number(window, var::_w), 640) << screen.name;
        EXPECT_EQ(Number(window, var::_h), 520) << screen.name;
        EXPECT_EQ(Number(window, var::_o), 31) << screen.name;
        EXPECT_EQ(Number(window, var::_color), 0xFFFFFF) << screen.name;
        EXPECT_EQ(Of(window, var::_t), c.caption.c_str()) << screen.name;

        const std::vector<CInstance*> children = Children();
        ASSERT_EQ(children.size(), screen.widgets.size()) << screen.name;
        for (size_t i = 0; i < children.size(); ++i) {
            const Widget& w = screen.widgets[i];
            CInstance* child = children[i];
            EXPECT_EQ(child->objectIndex, w.icon ? objects::obj_lightui_icon_button : objects::obj_lightui_label)
                << screen.name << " " << i;
            EXPECT_EQ(Number(child, var::_x), w.x) << screen.name << " " << i;
            EXPECT_EQ(Number(child, var::_y), w.y) << screen.name << " " << i;
            if (w.icon) {
                EXPECT_EQ(Number(child, var::_sprite), sprites::spr_255_icon_button_sheet) << screen.name << " " << i;
                EXPECT_EQ(Number(child, var::_index), w.frame) << screen.name << " " << i;
                EXPECT_EQ(Of(child, var::_id), w.id) << screen.name << " " << i;
                EXPECT_EQ(Number(child, var::_cb), scripts::RoomGameMenuButtonCallback) << screen.name << " " << i;
                if (w.text != var::kSlotCount) {
                    EXPECT_EQ(Of(child, var::_tooltipText), Global(w.text)) << screen.name << " " << i;
                }
            } else {
                EXPECT_EQ(Of(child, var::_t), Global(w.text)) << screen.name << " " << i;
                EXPECT_EQ(Number(child, var::_font), 1) << screen.name << " " << i;
                EXPECT_EQ(Number(child, var::_color), w.colour) << screen.name << " " << i;
            }
        }
    }
}

// One step as the runner takes it: alarm 0 counts down and runs its event at 0, then the Step event.
TEST_F(LevelOutcomeScreens, IdleScreensGoOnToTheLoadingRoomAfterTheirTimeOut) {
    for (const Screen& outcome : Screens()) {
        EnterRoom(outcome.room, outcome.object);
        BuildAgain();
        const int idleSteps = outcome.idleSeconds * 50;
        EXPECT_EQ(screen->alarms[0], idleSteps) << outcome.name;
        EXPECT_EQ(Number(screen, var::_LeaveTheRoomState), 0) << outcome.name;
        game_testing::BuiltinRecorder audio{"audio_stop_all"};
        int steps = 0;
        int32_t requested = kNoRoomRequested;
        while (requested == kNoRoomRequested && steps < idleSteps + 10) {
            if (screen->alarms[0] > 0 && --screen->alarms[0] == 0) {
                screen->alarms[0] = -1;
                outcome.alarm(screen, screen);
            }
            outcome.step(screen, screen);
            ++steps;
            requested = TakeRequestedRoom();
        }
        EXPECT_EQ(steps, idleSteps) << outcome.name;
        EXPECT_EQ(requested, rooms::RoomLoad) << outcome.name;
        EXPECT_FALSE(audio.Calls().empty()) << outcome.name;
    }
}

TEST_F(LevelOutcomeScreens, InTheAutomaticTestModeTheLostScreenLeavesInItsFirstStep) {
    EnterRoom(rooms::RoomLost, objects::ObjRoomLost);
    SetGlobal(var::TestQATimeout, 1);
    BuildAgain();
    EXPECT_EQ(screen->alarms[0], 250);
    kzl_Object_ObjRoomLost_Step_0(screen, screen);
    EXPECT_EQ(TakeRequestedRoom(), rooms::RoomLoad);
    SetGlobal(var::TestQATimeout, 0);
}

// Escape, the confirm input or both in one step go on to the loading room once; a step without either stays.
TEST_F(LevelOutcomeScreens, EscapeAndTheConfirmInputGoOnOnce) {
    game_testing::ScriptedEscape escape;
    const struct {
        bool escape;
        bool confirm;
        long moves;
    } inputs[] = {{false, false, 0}, {true, false, 1}, {false, true, 1}, {true, true, 1}};
    for (const Screen& outcome : Screens()) {
        game_testing::ScriptedEscape::Pressed() = false;
        EnterRoom(outcome.room, outcome.object);
        for (const auto& input : inputs) {
            BuildAgain();
            game_testing::ScriptedEscape::Pressed() = input.escape;
            SetGlobal(var::UnivConfirm, input.confirm);
            const size_t mark = LogMark();
            outcome.step(screen, screen);
            EXPECT_EQ(LoadingMoves(mark), input.moves) << outcome.name << input.escape << input.confirm;
            EXPECT_EQ(TakeRequestedRoom(), input.moves > 0 ? rooms::RoomLoad : kNoRoomRequested)
                << outcome.name << input.escape << input.confirm;
        }
    }
    game_testing::ScriptedEscape::Pressed() = false;
}

// The animal at twice its size, its left 16 pixels before the room's middle: under a pale-blue veil when lost, a
// green wash when a level is complete, plain when the game is won.
TEST_F(LevelOutcomeScreens, TheAnimalIsDrawnAtTwiceItsSize) {
    const struct {
        int room;
        int object;
        std::vector<std::string> passes;  // the arguments after the sprite and frame
    } screens[] = {
        {rooms::RoomLost,
         objects::ObjRoomLost,
         {"496, 452, 2, 2, 0, 16777215, 1)", "496, 452, 2, 2, 0, 15774900, 0.35)"}},
        {rooms::RoomNextLevel,
         objects::ObjRoomNextLevel,
         {"496, 458, 2, 2, 0, 16777215, 1)", "496, 458, 2, 2, 0, 65280, 0.2)"}},
        {rooms::RoomWon, objects::ObjRoomWon, {"496, 452, 2, 2, 0, 16777215, 1)"}},
    };
    kzl::Scope s(controller, controller, "test");
    const std::string prefix =
        "draw_sprite_ext(" +
        std::to_string(static_cast<int>(fn::ds_map_find_value(s, Global(var::SelectSpec), 0).Real())) + ", 0, ";
    for (const auto& outcome : screens) {
        EnterRoom(outcome.room, outcome.object);
        game_testing::BuiltinRecorder draws{"draw_sprite_ext"};
        harness->RunFrames(1);
        std::vector<std::string> animal;
        for (const std::string& call : draws.Calls()) {
            if (call.starts_with(prefix)) animal.push_back(call.substr(prefix.size()));
        }
        EXPECT_EQ(animal, outcome.passes) << outcome.room;
    }
}

class LostScreenShown : public game_testing::ScreenRoomRunTest {
protected:
    // Whether the pixel differs from the colour by more than the tolerance in a channel.
    static bool Differs(const game_testing::SavedScreen& shown, int x, int y, const int rgb[3]) {
        for (int c = 0; c < 3; ++c) {
            if (std::abs(shown.Channel(x, y, c) - rgb[c]) > 24) return true;
        }
        return false;
    }
};

// The caption is white on the caption bar; the animal, twice its size, stands out from the window's panel.
TEST_F(LostScreenShown, TheFrameShowsTheCaptionAndTheAnimalAndEscapeRestartsTheLevel) {
    SetGlobal(var::CfgDoruzuIndex, 0);
    SetGlobal(var::CfgLevel, 6);
    EnterRoom(rooms::RoomLost, objects::ObjRoomLost);
    ASSERT_EQ(Of(window, var::_t), "Rabbit - Level 7 Incomplete");
    harness->RunFrames(1);
    const game_testing::SavedScreen shown = game_testing::SaveScreen(home, "lost.png");
    ASSERT_EQ(shown.width, 1024);
    ASSERT_EQ(shown.height, 600);

    constexpr int kWhiteText[3] = {255, 255, 255};
    int captionPixels = 0;
    for (int y = 8; y < 72; ++y) {
        for (int x = 300; x < 724; ++x) captionPixels += Differs(shown, x, y, kWhiteText) ? 0 : 1;
    }
    EXPECT_GT(captionPixels, 100);

    kzl::Scope s(controller, controller, "test");
    const Value sprite = fn::ds_map_find_value(s, Global(var::SelectSpec), 0);
    const int width = static_cast<int>(fn::sprite_get_width(s, sprite).Real());
    const int height = static_cast<int>(fn::sprite_get_height(s, sprite).Real());
    const int panel[3] = {shown.Channel(300, 300, 0), shown.Channel(300, 300, 1), shown.Channel(300, 300, 2)};
    int left = 1024, right = -1, top = 600, bottom = -1;
    // Around the animal's place, inside the panel's border.
    for (int y = 380; y < 540; ++y) {
        for (int x = 420; x < 600; ++x) {
            if (!Differs(shown, x, y, panel)) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    EXPECT_GE(left, 496);
    EXPECT_GE(top, 452);
    EXPECT_GT(right - left + 1, width);
    EXPECT_LE(right - left + 1, 2 * width);
    EXPECT_GT(bottom - top + 1, height);
    EXPECT_LE(bottom - top + 1, 2 * height);

    game_testing::PushKey(true, SDLK_ESCAPE);
    harness->RunFrames(1);
    game_testing::PushKey(false, SDLK_ESCAPE);
    for (int frame = 0; frame < 10 && run::currentRoomIndex == rooms::RoomLost; ++frame) harness->RunFrames(1);
    EXPECT_EQ(run::currentRoomIndex, rooms::RoomLoad);
}

}  // namespace level_outcome_screens_run_test
