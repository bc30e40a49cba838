// Nests and cell reservations. A nesting species takes the start of the nearest nest of its kind as its home (the
// first unit of the species to find none creates one at its own home), a nest releases its offspring one at a
// time, and a moving unit reserves the cell it is about to enter for as long as it needs to cross it.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// PopulateUnitNest(create, nest object): binds the unit to a nest; with create, first makes the nest of that
// object at the unit's home when none exists.
TaggedValue& kzl_Script_PopulateUnitNest(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args);
// SpawnUnitNestSiblings(offspring object, offspring sprite): the nest may release one offspring on its home tile.
TaggedValue& kzl_Script_SpawnUnitNestSiblings(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                              TaggedValue** args);
// ReserveUnitSpace(x, y, speed): a reservation block at (x, y) for the steps the unit needs to cross one cell at
// that speed; none when the speed is 0 or the unit reserves nothing.
TaggedValue& kzl_Script_ReserveUnitSpace(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args);
