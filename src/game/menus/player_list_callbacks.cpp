/*
 * Handles a name picked in the players list and the deletion of a player. Deletion takes two steps
 * joined by the global NameToBeDeleted: the first callback stores the name and opens the
 * confirmation room, and RoomConfirmButtonCallback later passes that global to the delete
 * callback. Only that second step opens the configuration file.
 */
#include "game/menus/player_list_callbacks.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/menus/room_navigation.h"
#include "game/widgets/input_box.h"
#include "game_asset_indices.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

// The search runs from 0 to 98, the same range the scores screen reads.
constexpr int kPlayerSectionsSearched = 99;

}  // namespace

TaggedValue& kzl_Script_RoomNameDeleteConfirmCallback(CInstance* self, CInstance* other, TaggedValue& result,
                                                      int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_RoomNameDeleteConfirmCallback");
    s.Global(var::NameToBeDeleted) = Argument(argc, args, 0);
    kzl::CallScript(s, kzl_Script_RoomGoto, rooms::RoomConfirmDelete);
    return Return(result, 0);
}

TaggedValue& kzl_Script_RoomNameDeleteCallback(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                               TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_RoomNameDeleteCallback");
    const Value name = Argument(argc, args, 0);
    const Value file = s.Global(var::CfgFile);
    fn::ini_open(s, file.Text() != nullptr ? file : Value(""));
    for (int n = 0; n < kPlayerSectionsSearched; ++n) {
        const Value section = Value(s.Global(var::CfgUserSectPrefix)) + fn::string(s, n);
        // Testing for the section first lets the search pass over gaps in the numbering. A section
        // without CfgPlayerName reads as "?", which no ordinary name equals. Case counts: "bob"
        // does not match "Bob".
        if (fn::ini_section_exists(s, section) && fn::ini_read_string(s, section, "CfgPlayerName", "?") == name) {
            fn::ini_section_delete(s, section);
            // With "Bob" in sections 2 and 5, only section 2 goes.
            break;
        }
    }
    // Writes the file only when a section went.
    fn::ini_close(s);
    return Return(result, 0);
}

TaggedValue& kzl_Script_RoomUsersButtonCallback(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_RoomUsersButtonCallback");
    s.Global(var::NewPlayerName) = Argument(argc, args, 0);
    // NewPlayerName is already set by now, so the pick is kept even without a box to show it.
    if (fn::instance_exists(s, s.Global(var::InputBoxNameInst))) {
        kzl::CallScript(s, kzl_Script_inputbox_set_text, s.Global(var::InputBoxNameInst), s.Global(var::NewPlayerName));
    }
    return Return(result, 0);
}
