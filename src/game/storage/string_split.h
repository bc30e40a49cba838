// Splitting a text at a one-character delimiter, as the protected ini layer splits its combined keys.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// string_split(text [, delimiter = " "]): an array of the parts. Runs of the delimiter count as one; leading and
// trailing ones start no empty part; a text in which no delimiter follows a part comes back whole.
TaggedValue& kzl_Script_string_split(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args);
