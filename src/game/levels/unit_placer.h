// The one routine through which the level build puts units on the board: a number of units of one kind (or of a
// role in the player's food web) in one section, on free cells of a named part of it or at a fixed point.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// AddLevelUnits(object, spec, count, section, location, fixedY): count minus the units left unplaced, or 0 when the
// object does not exist, the count is not positive, or the kind cannot be resolved or has no species. fixedY -4
// draws cells of the part of the section the location code names; any other fixedY tries the point (section left
// + location, fixedY). Units cut by the kind's per-section cap count as placed.
TaggedValue& kzl_Script_AddLevelUnits(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args);
