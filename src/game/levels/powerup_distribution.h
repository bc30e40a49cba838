// How a level spreads its power-ups: at a few fixed fractions of its length, at most one in a section, each of a
// random kind whose maximum for the level is not used up yet.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// AddLevelPowerups(section, sections, unused): 1 when a power-up was placed in the section, else 0. `sections` (0
// to 4, rounded) says how many of the four fractions of the level's row count; a section that is none of them gets
// nothing. A placed power-up lowers its kind's maximum by one.
TaggedValue& kzl_Script_AddLevelPowerups(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args);
