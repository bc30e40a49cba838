// Moving between the screens: the room change every game script goes through, the decision whether the players
// screen must come first, and the callbacks of the navigation, confirmation and level buttons. Each leaves 0 in its
// result. A room change takes effect after the current event stage, so the rest of a calling script runs in the old
// room.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// RoomGoto(room): logs the move and requests it. A room that does not exist is logged at error level and not
// requested, so the player stays where they are.
TaggedValue& kzl_Script_RoomGoto(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                 TaggedValue** args);
// MainMenuGotoUsers(force): goes to the players screen (the on-screen keyboard's when CfgKeyboard is 0) when forced,
// when the player has no name, or once for the guest name while CfgFirstTimer is 1 (which empties the name).
TaggedValue& kzl_Script_MainMenuGotoUsers(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args);
// RoomOptionsButtonCallback(id): the main navigation buttons; an unknown id is logged and changes nothing.
TaggedValue& kzl_Script_RoomOptionsButtonCallback(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                  TaggedValue** args);
// RoomConfirmButtonCallback(id): the buttons of the exit and player-deletion confirmations; an unknown id does
// nothing.
TaggedValue& kzl_Script_RoomConfirmButtonCallback(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                  TaggedValue** args);
// RoomLevelButtonCallback(level): selects an open level and returns to the main menu; a level that is no number is
// logged and selects level 0; a level not open yet is ignored.
TaggedValue& kzl_Script_RoomLevelButtonCallback(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                TaggedValue** args);
