// The pointer questions of the game's buttons and cursor: whether the unified pointer clicked in this step (on
// press with a mouse, on release on a touch screen), and whether the system pointer has left the game's drawing
// area.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

TaggedValue& kzl_Script_IsInputPressed(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args);
TaggedValue& kzl_Script_IsMouseOutsideWindow(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                             TaggedValue** args);
