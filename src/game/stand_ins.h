// Stand-ins for game scripts that later work writes, each under the script's own name and answering the neutral
// value.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// UStateToStr(state): the short text of a unit in a state, for log lines. Answers the empty text.
TaggedValue& kzl_Script_UStateToStr(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args);
