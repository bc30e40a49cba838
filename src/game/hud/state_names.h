// Short names of codes for log lines and debug labels: the game state, a unit's state as a compact tag, and a
// movement direction. They return a string and change nothing.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// GameStateToStr(): the name of the current GState, "READY", "PAUSE", "DONE" or "NOT_READY", and "UNKNOWN" for any
// other value.
TaggedValue& kzl_Script_GameStateToStr(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args);

// UStateToStr(state): the tag of the calling unit in that state, such as "R:M[25]" or "i:i40" (upper case while the
// unit is snapped to the grid); "-" when the caller is no unit.
TaggedValue& kzl_Script_UStateToStr(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args);

// DirToStr(direction): "Dir IDLE" for 0, "DIR_E" to "DIR_SW" for 1 to 8, and "Dir?" for any other value.
TaggedValue& kzl_Script_DirToStr(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                 TaggedValue** args);
