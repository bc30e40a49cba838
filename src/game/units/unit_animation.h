// Which frame of its sheet a unit shows: a range chosen by its state and direction of travel, a turn towards where
// it goes (or towards the unit it fights), a short turning pose when it reverses, and a frame advanced on room
// steps that are multiples of a divisor, kept inside the range and the sheet.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

TaggedValue& kzl_Script_GetValidImageIndex(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                           TaggedValue** args);
