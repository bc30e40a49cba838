// The main menu's room events in the game run headless. Room start: the menu's sounds start loading once; a name
// chosen on the players screen that differs only in letter case changes nothing, another one becomes the current
// player, written to the configuration, with the room started again; an empty name stands for the guest; without
// the configuration file nothing is switched; a full player list keeps the current player and forgets the refused
// name. Room end always writes. Each step: the animal under the pointer and the one pressed, the buttons after a
// pressed one left for the next step, the start input and Escape, and a player without a real name sent to the
// players screen. Destroying the menu takes the name input boxes with it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/menus/main_menu_events.h"
#include "game/menus/testing/main_menu_run.h"
#include "game/menus/testing/scripted_escape.h"
#include "game/shell/config_file.h"
#include "game/shell/player_names.h"
#include "game/shell/player_settings.h"
#include "game/testing/builtin_recorder.h"
#include "game/testing/pushed_input.h"
#include "game/testing/replaced_builtins.h"
#include "game/testing/room_instances.h"
#include "game_asset_indices.h"

namespace main_menu_events_run_test {

using kzl::Value;

constexpr double kNoAnimal = 999999999;
constexpr int kWindowX = 36, kWindowY = 34;

// The names each write of a player section stored, in order.
std::vector<std::string> PlayersWritten(const std::vector<std::string>& calls) {
    const std::string key = "\"CfgPlayerName\", \"";
    std::vector<std::string> names;
    for (const std::string& call : calls) {
        const size_t at = call.find(key);
        if (call.starts_with("ini_write_string(") && at != std::string::npos) {
            const size_t from = at + key.size();
            names.push_back(call.substr(from, call.rfind("\")") - from));
        }
    }
    return names;
}

class MainMenuEvents : public game_testing::MainMenuRunTest {
protected:
    // Makes the player the current one again, as the players screen would, with nothing chosen there since.
    void BecomePlayer(const char* player) {
        Call(kzl_Script_MainCfgReadUser, "", player);
        Call(kzl_Script_MainSetUserName, player);
        SetGlobal(var::NewPlayerName, player);
        TakeRequestedRoom();
    }
    void RoomStart() { kzl_Object_ObjRoomMainMenu_Other_4(screen, screen); }
    void Step() { kzl_Object_ObjRoomMainMenu_Step_0(screen, screen); }
    CInstance* Animal(int animal) { return IconButton("DORUZU_SEL" + std::to_string(animal)); }
};

TEST_F(MainMenuEvents, RoomStartTakesOverANewNameAndWritesTheConfiguration) {
    EnterMainMenu("Bob");
    const Value guest = Global(var::CfgGuestName);
    const struct {
        bool fileIO;
        Value current;
        Value chosen;
        std::vector<std::string> written;
        int32_t room;
        Value currentAfter;
        Value chosenAfter;
    } cases[] = {
        {true, "Bob", "bob", {"Bob"}, kNoRoomRequested, "Bob", "bob"},
        {true, "Bob", "Carol", {"Bob", "Carol", "Carol"}, rooms::RoomMainMenu, "Carol", "Carol"},
        // The guest's section is there from the first run: it is only made current.
        {true, "Bob", "", {"Bob", guest.Text()}, rooms::RoomMainMenu, guest, guest},
        {true, guest, "", {guest.Text()}, kNoRoomRequested, guest, guest},
        {false, "Bob", "Carol", {}, kNoRoomRequested, "Bob", "Carol"},
        {false, "Bob", "", {}, kNoRoomRequested, "Bob", guest},
    };
    int row = 0;
    for (const auto& c : cases) {
        SetGlobal(var::CfgFileIO, 1);
        BecomePlayer(c.current.Text());
        SetGlobal(var::CfgFileIO, c.fileIO);
        SetGlobal(var::NewPlayerName, c.chosen);
        game_testing::BuiltinRecorder files({}, {"ini_write_string"});
        RoomStart();
        EXPECT_EQ(PlayersWritten(files.Calls()), c.written) << "row " << row;
        EXPECT_EQ(TakeRequestedRoom(), c.room) << "row " << row;
        EXPECT_EQ(Global(var::CfgPlayerName), c.currentAfter) << "row " << row;
        EXPECT_EQ(Global(var::NewPlayerName), c.chosenAfter) << "row " << row;
        ++row;
    }
}

// Every one of the 99 player sections is taken: the new name is refused, the current player stays and the room
// does not start again, and the refused name is not tried at the next room start.
TEST_F(MainMenuEvents, AFullPlayerListKeepsTheCurrentPlayer) {
    EnterMainMenu("Bob");
    ASSERT_EQ(Global(var::CfgFileIO).Real(), 1);
    {
        kzl::Scope s(controller, controller, "test");
        fn::ini_open(s, Global(var::CfgFile));
        for (int n = 0; n < 99; ++n) {
            const Value section = Global(var::CfgUserSectPrefix) + fn::string(s, n);
            if (!fn::ini_section_exists(s, section)) {
                fn::ini_write_string(s, section, "CfgPlayerName", Value("P") + fn::string(s, n));
            }
        }
        fn::ini_close(s);
    }
    SetGlobal(var::NewPlayerName, "Zed");
    game_testing::BuiltinRecorder files({}, {"ini_write_string"});
    RoomStart();
    EXPECT_EQ(PlayersWritten(files.Take()), std::vector<std::string>{"Bob"});
    EXPECT_EQ(TakeRequestedRoom(), kNoRoomRequested);
    EXPECT_EQ(Global(var::CfgPlayerName), "Bob");
    EXPECT_EQ(Global(var::NewPlayerName), "Bob");
    RoomStart();
    EXPECT_EQ(PlayersWritten(files.Take()), std::vector<std::string>{"Bob"});
    EXPECT_EQ(TakeRequestedRoom(), kNoRoomRequested);
}

TEST_F(MainMenuEvents, RoomStartLoadsTheMenuSoundsOnlyWhenTheyAreNotLoading) {
    EnterMainMenu("Bob");
    static double progress = 0;
    game_testing::ReplacedBuiltins groups;
    groups.Replace("audio_group_load_progress", [](TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
        Value_InitReal(&result, progress);
    });
    for (const double at : {0.0, 40.0, 100.0}) {
        progress = at;
        game_testing::BuiltinRecorder load{"audio_group_load"};
        RoomStart();
        EXPECT_EQ(load.Calls(), at == 0 ? std::vector<std::string>{"audio_group_load(5)"} : std::vector<std::string>{})
            << at;
    }
}

TEST_F(MainMenuEvents, RoomEndAlwaysWritesTheConfiguration) {
    EnterMainMenu("Bob");
    game_testing::BuiltinRecorder files({}, {"ini_write_string"});
    kzl_Object_ObjRoomMainMenu_Other_5(screen, screen);
    EXPECT_EQ(PlayersWritten(files.Calls()), std::vector<std::string>{"Bob"});
}

// The pointer and the mouse button as the player moves them: the menu steps before its widgets, so each change
// shows a step later.
TEST_F(MainMenuEvents, ThePointerOverAnAnimalNotesItAndAPressSelectsItInEveryStep) {
    EnterMainMenu("Bob");
    Call(kzl_Script_MainSetPlayerUnitType, 1, 4);
    Call(kzl_Script_MainSetGameLevel, 2);  // the level the owl was last played at
    Call(kzl_Script_MainSetPlayerUnitType, 1, 0);
    ASSERT_EQ(Global(var::CfgLevel).Real(), 0);
    CInstance* owl = Animal(4);
    ASSERT_NE(owl, nullptr);
    const int x = kWindowX + 448 + 16, y = kWindowY + 325 + 16;
    game_testing::PushPointerTo(x, y);
    harness->RunFrames(2);
    EXPECT_EQ(Global(var::DoruzuHoverIndex).Real(), 4);
    EXPECT_EQ(Global(var::CfgDoruzuIndex).Real(), 0);

    game_testing::PushPointerTo(kWindowX + 700, kWindowY + 150);
    harness->RunFrames(2);
    EXPECT_EQ(Global(var::DoruzuHoverIndex).Real(), kNoAnimal);

    game_testing::PushPointerTo(x, y);
    harness->RunFrames(2);
    game_testing::PushButton(true, x, y);
    harness->RunFrames(2);
    EXPECT_EQ(Global(var::CfgDoruzuIndex).Real(), 4);
    EXPECT_EQ(Global(var::CfgLevel).Real(), 2);
    Call(kzl_Script_MainSetDoruzuIndex, 9);
    harness->RunFrames(1);
    EXPECT_EQ(Global(var::CfgDoruzuIndex).Real(), 4);
    game_testing::PushButton(false, x, y);
    harness->RunFrames(2);
    EXPECT_EQ(Of(owl, var::_selected).Real(), 1);
    EXPECT_EQ(Of(Animal(9), var::_selected).Real(), 0);
}

// A press selects in the middle of the visit: the buttons before it are marked against the old selection, the
// pressed one too, and the ones after it keep last step's marks until the next step.
TEST_F(MainMenuEvents, AfterAPressedAnimalTheStepVisitsNoMoreButtons) {
    EnterMainMenu("Bob");
    Call(kzl_Script_MainSetPlayerUnitType, 1, 7);
    for (int animal = 0; animal < 13; ++animal) {
        Put(Animal(animal), var::_hover, 0);
        Put(Animal(animal), var::_pressed, 0);
    }
    Step();
    for (int animal = 0; animal < 13; ++animal) EXPECT_EQ(Of(Animal(animal), var::_selected).Real(), animal == 7);
    EXPECT_EQ(Global(var::DoruzuHoverIndex).Real(), kNoAnimal);

    Put(Animal(4), var::_hover, 1);
    Put(Animal(4), var::_pressed, 1);
    Put(Animal(9), var::_hover, 1);
    Step();
    EXPECT_EQ(Global(var::CfgDoruzuIndex).Real(), 4);
    EXPECT_EQ(Global(var::DoruzuHoverIndex).Real(), 4);
    EXPECT_EQ(Of(Animal(4), var::_selected).Real(), 0);
    EXPECT_EQ(Of(Animal(7), var::_selected).Real(), 1);

    Put(Animal(4), var::_pressed, 0);
    Put(Animal(4), var::_hover, 0);
    Step();
    EXPECT_EQ(Global(var::DoruzuHoverIndex).Real(), 9);
    EXPECT_EQ(Of(Animal(4), var::_selected).Real(), 1);
    EXPECT_EQ(Of(Animal(7), var::_selected).Real(), 0);
}

class MainMenuInputs : public MainMenuEvents {
protected:
    static bool& EscapePressed() { return game_testing::ScriptedEscape::Pressed(); }
};

TEST_F(MainMenuInputs, TheStartInputPlaysAndEscapeQuitsTheLaterWinning) {
    EnterMainMenu("Bob");
    game_testing::ScriptedEscape escape;
    SetGlobal(var::MsgLog, 0);  // the moves are logged at trace level
    const struct {
        bool start;
        bool escape;
        std::vector<std::string> moves;
    } cases[] = {
        {false, false, {}},
        {true, false, {"RoomLoad"}},
        {false, true, {"RoomConfirmExit"}},
        {true, true, {"RoomLoad", "RoomConfirmExit"}},
    };
    for (const auto& c : cases) {
        SetGlobal(var::UnivStart, c.start);
        EscapePressed() = c.escape;
        const size_t mark = LogMark();
        Step();
        const std::string log = LogSince(mark);
        std::vector<std::string> moves;
        const std::string moving = "@RoomGoto() Moving to room: ";
        for (size_t at = log.find(moving); at != std::string::npos; at = log.find(moving, at + 1)) {
            moves.push_back(log.substr(at + moving.size(), log.find(']', at) - at - moving.size()));
        }
        EXPECT_EQ(moves, c.moves) << c.start << c.escape;
        TakeRequestedRoom();
    }
    SetGlobal(var::UnivStart, 0);
}

// Neither the guest name nor an empty one is a real name: the keyboard option goes on and the players screen is
// asked for in every step, whatever the inputs.
TEST_F(MainMenuInputs, APlayerWithoutARealNameIsSentToThePlayersScreen) {
    EnterMainMenu("Bob");
    game_testing::ScriptedEscape escape;
    SetGlobal(var::UnivStart, 1);
    EscapePressed() = true;
    for (const Value& name : {Global(var::CfgGuestName), Value("")}) {
        SetGlobal(var::CfgPlayerName, name);
        SetGlobal(var::CfgKeyboard, 0);
        Step();
        EXPECT_EQ(TakeRequestedRoom(), rooms::RoomUsersKb) << name.Text();
        EXPECT_EQ(Global(var::CfgKeyboard).Real(), 1) << name.Text();
    }
    SetGlobal(var::UnivStart, 0);
}

TEST_F(MainMenuEvents, DestroyingTheMenuTakesTheNameInputBoxes) {
    EnterMainMenu("Bob");
    game_testing::CreateInstance(controller, objects::ObjInputBoxNoSurface, 0, 0);
    game_testing::CreateInstance(controller, objects::ObjInputBoxNoSurface, 0, 40);
    ASSERT_EQ(game_testing::InstancesOf(objects::ObjInputBoxNoSurface).size(), 2u);
    kzl::Scope s(screen, screen, "test");
    fn::instance_destroy(s);
    EXPECT_TRUE(game_testing::InstancesOf(objects::ObjInputBoxNoSurface).empty());
}

}  // namespace main_menu_events_run_test
