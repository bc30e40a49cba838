// The two-dimensional value map of the game code: an array with rows as its first index and columns as its
// second, every cell of a new map holding the blank value. A change is made on the script's own copy, so callers
// keep it by storing the result (map = MMapSet(map, ...)).
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

TaggedValue& kzl_Script_MMapCreate(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                   TaggedValue** args);
TaggedValue& kzl_Script_MMapSet(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args);
