// The unit catalogue: one map per unit kind (every direct child of ObjParentUnit) of its look, category, family,
// tag, aggressiveness and food-web lists, built at start-up from one temporary instance of each kind. The predator
// lists, which no species defines, are derived here from the prey lists of the other kinds.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// MainSetupUnitArr(): builds ObjUnitArr. Clears the board of units before and after; the caller is left at
// (-999, -999).
TaggedValue& kzl_Script_MainSetupUnitArr(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args);
// MainGetUnitArr(object, key): the kind's property; for keys 6 to 8 a new list the caller owns. -4 for a kind not
// catalogued, a key its map lacks (logged with Diagn on) or before the build.
TaggedValue& kzl_Script_MainGetUnitArr(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args);
