// Two checks of the units a level build places: a section's planned counts brought within its budget, and another
// species of a like role for a unit that would be of the player's own species.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// GetValidUnitArr(section, second, max, prey, competitors, predators): a new array [prey, competitors, predators],
// each held to 0 … max, then lowered by one in the turn prey, predators, competitors (a count at 0 sits its turn
// out) until their sum is within max. The first two arguments take no part.
TaggedValue& kzl_Script_GetValidUnitArr(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args);

// GetAlternativeUnit(object): the replacement species. The animals that have a counterpart get it (or one of two,
// evenly); the flying birds, the pond and objects the unit catalogue does not know come back unchanged; any other
// catalogued object gets an even draw among the catalogued objects of its family, itself included.
TaggedValue& kzl_Script_GetAlternativeUnit(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                           TaggedValue** args);
