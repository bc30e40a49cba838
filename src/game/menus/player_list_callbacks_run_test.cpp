// The players screen's list in the game run headless: deleting a player removes the first of the first 99 player
// sections of the configuration file that holds the name, and nothing else; an unknown name leaves the file byte
// for byte; the deletion's confirmation remembers the name; a picked name goes into the name box when there is one.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/menus/player_list_callbacks.h"
#include "game/menus/room_navigation.h"
#include "game/menus/testing/config_file_run.h"
#include "game/widgets/input_box.h"
#include "game_asset_indices.h"

namespace player_list_callbacks_run_test {

using kzl::Value;

// Player sections as the ini writer lays them out. Two hold "Bob"; the one numbered 99 lies past the search.
constexpr const char* kAnn = "[Player0]\r\nCfgPlayerName=\"Ann\"\r\nCfgLevel=\"3\"\r\n";
constexpr const char* kFirstBob = "[Player2]\r\nCfgPlayerName=\"Bob\"\r\nCfgLevel=\"7\"\r\n";
constexpr const char* kSecondBob = "[Player5]\r\nCfgPlayerName=\"Bob\"\r\n";
constexpr const char* kNameless = "[Player6]\r\nCfgLevel=\"1\"\r\n";
constexpr const char* kPastTheSearch = "[Player99]\r\nCfgPlayerName=\"Zed\"\r\n";

using PlayerListRun = game_testing::ConfigFileRunTest;

// The lines of an ini text, sorted: the file's content whatever order the writer puts the sections and keys in.
std::vector<std::string> SortedLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

TEST_F(PlayerListRun, DeletingAPlayerRemovesOnlyTheFirstSectionHoldingTheName) {
    const std::string fixture = std::string(kAnn) + kFirstBob + kSecondBob + kNameless + kPastTheSearch;
    WriteConfig(fixture);
    const size_t mark = LogMark();
    Call(kzl_Script_RoomNameDeleteCallback, "Bob");
    EXPECT_EQ(SortedLines(ReadConfig()), SortedLines(std::string(kAnn) + kSecondBob + kNameless + kPastTheSearch));
    EXPECT_EQ(LogSince(mark), "");

    // Names no searched section holds: the file is not written.
    WriteConfig(fixture);
    for (const char* name : {"Nobody", "Zed", "bob"}) {
        Call(kzl_Script_RoomNameDeleteCallback, name);
        EXPECT_EQ(ReadConfig(), fixture) << name;
    }
    EXPECT_EQ(TakeRequestedRoom(), kNoRoomRequested);
}

TEST_F(PlayerListRun, TheDeletionIsConfirmedFirstAndDoneByItsConfirmation) {
    WriteConfig(std::string(kAnn) + kFirstBob);
    Call(kzl_Script_RoomNameDeleteConfirmCallback, "Ann");
    EXPECT_EQ(Global(var::NameToBeDeleted), "Ann");
    EXPECT_EQ(TakeRequestedRoom(), rooms::RoomConfirmDelete);
    EXPECT_EQ(ReadConfig(), std::string(kAnn) + kFirstBob);

    Call(kzl_Script_RoomConfirmButtonCallback, "ButtonDoDelete");
    EXPECT_EQ(SortedLines(ReadConfig()), SortedLines(kFirstBob));
    EXPECT_EQ(TakeRequestedRoom(), rooms::RoomUsersKb);
}

TEST_F(PlayerListRun, APickedNameGoesIntoTheNameBoxWhenThereIsOne) {
    SetGlobal(var::CfgPlayerName, "Ann");
    SetGlobal(var::InputBoxNameInst, kNoone);
    Call(kzl_Script_RoomUsersButtonCallback, "Bob");
    EXPECT_EQ(Global(var::NewPlayerName), "Bob");

    const Value box = Call(kzl_Script_inputbox_create, 186, 95, 270, 40, 5, 2, "", 1);
    SetGlobal(var::InputBoxNameInst, box);
    Call(kzl_Script_RoomUsersButtonCallback, "Cy");
    EXPECT_EQ(Global(var::NewPlayerName), "Cy");
    EXPECT_EQ(Call(kzl_Script_inputbox_get_text, box), "Cy");
    EXPECT_EQ(Global(var::CfgPlayerName), "Ann");
}

}  // namespace player_list_callbacks_run_test
