/*
 * Turns button ids and level choices into room changes. Every change made here passes through
 * RoomGoto, which checks that the room exists and logs the move before asking the runner for it.
 * The callbacks finish their other work first, such as clearing a level, deleting a player or
 * storing the chosen level, and request the room last, so the next screen starts from the finished
 * state.
 */
#include "game/menus/room_navigation.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/levels/level_cleanup.h"
#include "game/levels/levels_stand_ins.h"
#include "game/menus/player_list_callbacks.h"
#include "game/shell/game_log.h"
#include "game/shell/level_access.h"
#include "game/shell/player_settings.h"
#include "game/utility/time_helpers.h"
#include "game_asset_indices.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

// The navigation buttons that only change room. "ButtonPlay" and "ButtonNameChange" do more and are handled
// before this table.
struct NavigationButton {
    const char* id;
    int room;
};
// Each id must match the button's text exactly. "ButtonLevel" and "ButtonLevels" both open
// RoomLevels, and "ButtonOK" is also what the scores screen sends to get back to the main menu.
constexpr NavigationButton kNavigationButtons[] = {
    {"ButtonLevel", rooms::RoomLevels}, {"ButtonSelect", rooms::RoomOptions}, {"ButtonQuit", rooms::RoomConfirmExit},
    {"ButtonHelp", rooms::RoomHelp},    {"ButtonScores", rooms::RoomScores},  {"ButtonLevels", rooms::RoomLevels},
    {"ButtonOK", rooms::RoomMainMenu},  {"ButtonNextLevel", rooms::RoomNextLevel},
};

// Calls the script rather than room_goto, so moves from these callbacks get the same existence
// check and log line as any other.
void GotoRoom(kzl::Scope& s, int room) { kzl::CallScript(s, kzl_Script_RoomGoto, room); }

}  // namespace

TaggedValue& kzl_Script_RoomGoto(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                 TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_RoomGoto");
    const Value room = Argument(argc, args, 0);
    // The check also guards room_get_name, which needs an existing room to name in the log.
    if (fn::room_exists(s, room)) {
        kzl::CallScript(s, kzl_Script_TLog, Value("@RoomGoto() Moving to room: ") + fn::room_get_name(s, room));
        fn::room_goto(s, room);
    } else {
        // Asking the runner for a missing room would end the game; the player stays in the room they are in.
        kzl::CallScript(s, kzl_Script_ELog,
                        Value("@RoomGoto() DIAGN: Room: ") + fn::string(s, room) + Value(" does not exist"));
    }
    return Return(result, 0);
}

TaggedValue& kzl_Script_MainMenuGotoUsers(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_MainMenuGotoUsers");
    Value go = Argument(argc, args, 0);
    // Tested before the guest case, so a player whose name is already empty goes to the players
    // screen with CfgFirstTimer untouched.
    if (Value(s.Global(var::CfgPlayerName)) == "") {
        go = 1;
    } else if (Value(s.Global(var::CfgPlayerName)) == Value(s.Global(var::CfgGuestName)) &&
               Value(s.Global(var::CfgFirstTimer)) == 1) {
        // Clearing the flag makes this happen once: if the guest name is taken again later, 0
        // fails the test and the player stays. Until some name is set, the empty one keeps leading
        // to the players screen through the first branch.
        s.Global(var::CfgFirstTimer) = 0;
        s.Global(var::CfgPlayerName) = "";
        go = 1;
    }
    // Only 0 selects the on-screen keyboard's room; 1 and -1 both lead to RoomUsersKb.
    if (go) GotoRoom(s, Value(s.Global(var::CfgKeyboard)) == 0 ? rooms::RoomUsersVkb : rooms::RoomUsersKb);
    return Return(result, 0);
}

TaggedValue& kzl_Script_RoomOptionsButtonCallback(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                  TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_RoomOptionsButtonCallback");
    // Set up front because every branch below returns result directly.
    Return(result, 0);
    const Value id = Argument(argc, args, 0);
    if (id == "ButtonPlay") {
        // Whatever is left of the last level goes before the loading room builds the next.
        kzl::CallScript(s, kzl_Script_CleanupLevel);
        GotoRoom(s, rooms::RoomLoad);
        return result;
    }
    if (id == "ButtonNameChange") {
        // The 1 forces the move, so a player who already has a name reaches the screen too.
        kzl::CallScript(s, kzl_Script_MainMenuGotoUsers, 1);
        return result;
    }
    for (const NavigationButton& button : kNavigationButtons) {
        if (id == button.id) {
            GotoRoom(s, button.room);
            return result;
        }
    }
    kzl::CallScript(s, kzl_Script_ELog, "**Error Invalid Room Selection");
    return result;
}

TaggedValue& kzl_Script_RoomConfirmButtonCallback(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                  TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_RoomConfirmButtonCallback");
    const Value id = Argument(argc, args, 0);
    if (id == "ButtonExit") {
        // The time is logged and the sounds are stopped before the end is requested, while the
        // game is still running.
        kzl::CallScript(s, kzl_Script_ILog, Value("Game Ended at ") + kzl::CallScript(s, kzl_Script_GetTodayString));
        fn::audio_stop_all(s);
        fn::game_end(s);
    } else if (id == "ButtonOK") {
        GotoRoom(s, rooms::RoomMainMenu);
    } else if (id == "ButtonCancelDelete") {
        GotoRoom(s, rooms::RoomUsersKb);
    } else if (id == "ButtonDoDelete") {
        // The delete callback has closed the configuration file by the time the room is requested,
        // so the players room starts with the section already gone. A name that matched nothing
        // leads back there all the same.
        kzl::CallScript(s, kzl_Script_RoomNameDeleteCallback, s.Global(var::NameToBeDeleted));
        GotoRoom(s, rooms::RoomUsersKb);
    }
    return Return(result, 0);
}

TaggedValue& kzl_Script_RoomLevelButtonCallback(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_RoomLevelButtonCallback");
    const Value level = Argument(argc, args, 0);
    // Checked first so that the access lookup is given numbers only. Text counts as no number even
    // when it holds digits: "3" selects level 0.
    if (!fn::is_real(s, level)) {
        kzl::CallScript(s, kzl_Script_ELog, "@RoomLevelButtonCallback() Invalid Non-Integer Level");
        kzl::CallScript(s, kzl_Script_MainSetGameLevel, 0);
        GotoRoom(s, rooms::RoomMainMenu);
    } else if (kzl::CallScript(s, kzl_Script_MainGetGameLevelAccess, level) > -1) {
        // A closed level has access -1 and never gets here. An open level without a score yields
        // undefined, which also passes the > -1 test, so a check for a real number in its place
        // would shut such levels out.
        kzl::CallScript(s, kzl_Script_MainSetGameLevel, level);
        GotoRoom(s, rooms::RoomMainMenu);
    }
    return Return(result, 0);
}
