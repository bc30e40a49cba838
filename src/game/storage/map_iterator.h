// An iterator over a map, advanced in place: an array of five elements [steps taken, entry count when created,
// current key, map, current value].
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// iter(map, anything): a new iterator standing on the map's first key. iter(iterator): 1 after stepping on to the
// next entry (the first advance stays on the first key), 0 once as many entries as the map held were visited.
TaggedValue& kzl_Script_iter(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args);
// The iterator's current key and value.
TaggedValue& kzl_Script_iterkey(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args);
TaggedValue& kzl_Script_iterval(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args);
