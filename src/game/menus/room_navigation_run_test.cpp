// The screens' navigation in the game run headless: each navigation button requests its screen's room with the
// move logged, an unknown one is logged and moves nothing; the players screen comes first only for a player without
// a name of their own; a level button selects an open level, falls back to level 0 for a level that is no number
// and ignores a closed one; the confirmations' buttons; leaving the game; and a missing room leaves the player where
// they are.
#include <gtest/gtest.h>

#include <string>

#include "core/game_code.h"
#include "core/runner_globals.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/menus/room_navigation.h"
#include "game/menus/testing/menu_script_run.h"
#include "game/shell/level_access.h"
#include "game/testing/builtin_recorder.h"
#include "game_asset_indices.h"
#include "world/event_dispatch.h"
#include "world/run_state.h"

namespace room_navigation_run_test {

using kzl::Value;

class RoomNavigationRun : public game_testing::MenuScriptRunTest {};

TEST_F(RoomNavigationRun, EachNavigationButtonRequestsItsScreenAndLogsTheMove) {
    SetGlobal(var::MsgLog, 0);  // the moves are logged at trace level
    const int room = run::currentRoomIndex;
    const struct {
        const char* id;
        int room;
        const char* roomName;
    } buttons[] = {
        {"ButtonLevel", rooms::RoomLevels, "RoomLevels"},     {"ButtonLevels", rooms::RoomLevels, "RoomLevels"},
        {"ButtonSelect", rooms::RoomOptions, "RoomOptions"},  {"ButtonPlay", rooms::RoomLoad, "RoomLoad"},
        {"ButtonQuit", rooms::RoomConfirmExit, "RoomConfirmExit"}, {"ButtonHelp", rooms::RoomHelp, "RoomHelp"},
        {"ButtonScores", rooms::RoomScores, "RoomScores"},    {"ButtonOK", rooms::RoomMainMenu, "RoomMainMenu"},
        {"ButtonNextLevel", rooms::RoomNextLevel, "RoomNextLevel"},
    };
    for (const auto& button : buttons) {
        const size_t mark = LogMark();
        Call(kzl_Script_RoomOptionsButtonCallback, button.id);
        EXPECT_EQ(TakeRequestedRoom(), button.room) << button.id;
        EXPECT_NE(LogSince(mark).find(std::string("@RoomGoto() Moving to room: ") + button.roomName),
                  std::string::npos)
            << button.id;
    }
    // The name change always goes to a players screen, even for a player with a name.
    SetGlobal(var::CfgPlayerName, "Ann");
    SetGlobal(var::CfgKeyboard, 1);
    Call(kzl_Script_RoomOptionsButtonCallback, "ButtonNameChange");
    EXPECT_EQ(TakeRequestedRoom(), rooms::RoomUsersKb);

    const size_t mark = LogMark();
    Call(kzl_Script_RoomOptionsButtonCallback, "x");
    EXPECT_EQ(TakeRequestedRoom(), kNoRoomRequested);
    EXPECT_NE(LogSince(mark).find("**Error Invalid Room Selection"), std::string::npos);
    harness->RunFrames(1);
    EXPECT_EQ(run::currentRoomIndex, room);
}

TEST_F(RoomNavigationRun, ThePlayersScreenComesFirstOnlyForAPlayerWithoutANameOfTheirOwn) {
    const Value guest = Global(var::CfgGuestName);
    ASSERT_NE(guest.Text(), nullptr);
    const struct {
        Value name;
        int firstTimer;
        int keyboard;
        int force;
        int room;  // kNoRoomRequested: stays
        Value nameAfter;
        int firstTimerAfter;
    } cases[] = {
        {guest, 1, 1, 0, rooms::RoomUsersKb, "", 0},
        {guest, 1, 0, 0, rooms::RoomUsersVkb, "", 0},
        {"", 0, 1, 0, rooms::RoomUsersKb, "", 0},
        {"", 1, 0, 0, rooms::RoomUsersVkb, "", 1},
        {"Ann", 1, 1, 0, kNoRoomRequested, "Ann", 1},
        {guest, 0, 1, 0, kNoRoomRequested, guest, 0},
        {"Ann", 1, -1, 1, rooms::RoomUsersKb, "Ann", 1},
        {guest, 0, 1, 1, rooms::RoomUsersKb, guest, 0},
    };
    int row = 0;
    for (const auto& c : cases) {
        SetGlobal(var::CfgPlayerName, c.name);
        SetGlobal(var::CfgFirstTimer, c.firstTimer);
        SetGlobal(var::CfgKeyboard, c.keyboard);
        Call(kzl_Script_MainMenuGotoUsers, c.force);
        EXPECT_EQ(TakeRequestedRoom(), c.room) << "row " << row;
        EXPECT_EQ(Global(var::CfgPlayerName), c.nameAfter) << "row " << row;
        EXPECT_EQ(Global(var::CfgFirstTimer).Real(), c.firstTimerAfter) << "row " << row;
        ++row;
    }
}

TEST_F(RoomNavigationRun, ALevelButtonSelectsAnOpenLevelAndIgnoresAClosedOne) {
    // Level 1 opens once level 0 has a score; the last level is not open to a new player.
    Call(kzl_Script_MainSetGameLevelAccess, Global(var::CfgDoruzuIndex), 0, 100);
    const Value lastLevel = Global(var::MaxLevels).Real() - 1;
    ASSERT_EQ(Call(kzl_Script_MainGetGameLevelAccess, lastLevel).Real(), -1);
    ASSERT_TRUE(Call(kzl_Script_MainGetGameLevelAccess, 1) > -1);  // undefined: open, no score yet

    size_t mark = LogMark();
    Call(kzl_Script_RoomLevelButtonCallback, 1);
    EXPECT_EQ(TakeRequestedRoom(), rooms::RoomMainMenu);
    EXPECT_EQ(Global(var::CfgLevel).Real(), 1);
    EXPECT_EQ(LogSince(mark).find("*ERR*"), std::string::npos);

    mark = LogMark();
    Call(kzl_Script_RoomLevelButtonCallback, lastLevel);
    EXPECT_EQ(TakeRequestedRoom(), kNoRoomRequested);
    EXPECT_EQ(Global(var::CfgLevel).Real(), 1);
    EXPECT_EQ(LogSince(mark), "");

    Call(kzl_Script_RoomLevelButtonCallback, "3");
    EXPECT_EQ(TakeRequestedRoom(), rooms::RoomMainMenu);
    EXPECT_EQ(Global(var::CfgLevel).Real(), 0);
    EXPECT_NE(LogSince(mark).find("@RoomLevelButtonCallback() Invalid Non-Integer Level"), std::string::npos);
}

TEST_F(RoomNavigationRun, TheConfirmationButtonsGoBackAndAnUnknownOneDoesNothing) {
    const struct {
        const char* id;
        int room;
    } buttons[] = {
        {"ButtonOK", rooms::RoomMainMenu},
        {"ButtonCancelDelete", rooms::RoomUsersKb},
        {"ButtonDoDelete", rooms::RoomUsersKb},
    };
    SetGlobal(var::NameToBeDeleted, "Nobody");
    for (const auto& button : buttons) {
        Call(kzl_Script_RoomConfirmButtonCallback, button.id);
        EXPECT_EQ(TakeRequestedRoom(), button.room) << button.id;
    }
    const size_t mark = LogMark();
    Call(kzl_Script_RoomConfirmButtonCallback, "ButtonPlay");
    EXPECT_EQ(TakeRequestedRoom(), kNoRoomRequested);
    EXPECT_EQ(LogSince(mark), "");
}

// The exit confirmation logs the time, stops every sound and ends the game, leaving the exit code as it was.
TEST_F(RoomNavigationRun, LeavingTheGameStopsTheSoundAndEndsTheRun) {
    const int exitCode = runner::ExitCode;
    const size_t mark = LogMark();
    {
        game_testing::BuiltinRecorder recorder({}, {"audio_stop_all", "game_end"});
        Call(kzl_Script_RoomConfirmButtonCallback, "ButtonExit");
        EXPECT_EQ(recorder.Calls(), (std::vector<std::string>{"audio_stop_all()", "game_end()"}));
    }
    EXPECT_NE(LogSince(mark).find("Game Ended at "), std::string::npos);
    EXPECT_EQ(runner::ExitCode, exitCode);
    EXPECT_NE(pendingRoomCode, kNoRoomRequested);
}

// Asking for a room the game does not have is logged, and the run goes on in the room it is in.
TEST_F(RoomNavigationRun, AMissingRoomIsLoggedAndThePlayerStaysWhereTheyAre) {
    const int room = run::currentRoomIndex;
    const size_t mark = LogMark();
    Call(kzl_Script_RoomGoto, 999);
    EXPECT_NE(LogSince(mark).find("@RoomGoto() DIAGN: Room: 999 does not exist"), std::string::npos);
    for (int frame = 0; frame < 10; ++frame) {
        harness->RunFrames(1);
        ASSERT_EQ(run::currentRoomIndex, room) << "frame " << frame;
    }
    EXPECT_EQ(harness->ConsoleLog().find("Unexisting room number"), std::string::npos);
}

}  // namespace room_navigation_run_test
