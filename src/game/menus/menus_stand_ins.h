// Stand-ins for the menu screens' scripts that other areas already call, each under the script's own name until it
// is written.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// RoomGoto(room): goes to the room (room_goto with the argument). Answers 0; logs nothing.
TaggedValue& kzl_Script_RoomGoto(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                 TaggedValue** args);
