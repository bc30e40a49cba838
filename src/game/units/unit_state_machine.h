// The unit state machine: a unit's state (rest, sleep, move, inactive, flying) changes through SetUState, which
// refuses no change but turns an undefined state into rest, stops a unit that comes to a still state and keeps
// the state it leaves. While debugging, IsValidState checks each change against the fixed table of transitions
// and reports the ones outside it.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

TaggedValue& kzl_Script_IsValidState(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args);
TaggedValue& kzl_Script_SetUState(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                  TaggedValue** args);
