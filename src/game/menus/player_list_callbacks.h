// The players screen's list: picking a listed name, and deleting a player with its confirmation. Each leaves 0 in
// its result.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// RoomNameDeleteConfirmCallback(name): remembers the name in NameToBeDeleted and opens the deletion confirmation.
TaggedValue& kzl_Script_RoomNameDeleteConfirmCallback(CInstance* self, CInstance* other, TaggedValue& result,
                                                      int argc, TaggedValue** args);
// RoomNameDeleteCallback(name): removes the first player section (of the first 99) holding the name from the
// configuration file; the other sections keep their numbers. A name no section holds leaves the file as it was.
TaggedValue& kzl_Script_RoomNameDeleteCallback(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                               TaggedValue** args);
// RoomUsersButtonCallback(name): NewPlayerName takes the name, and the name input box shows it when there is one.
TaggedValue& kzl_Script_RoomUsersButtonCallback(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                TaggedValue** args);
