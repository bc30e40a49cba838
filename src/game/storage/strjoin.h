// Joining values into a text, as the protected save files build their device identity text.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// strjoin(separator, value 1, ..., value n): each value but the last followed by the separator, then the separator
// and the last value (which is thus preceded by it twice).
TaggedValue& kzl_Script_strjoin(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args);
