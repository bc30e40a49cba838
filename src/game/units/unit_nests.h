// Nests and cell reservations. A nesting species takes the start of the nearest nest of its kind as its home (the
// first unit of the species to find none creates one at its own home), a nest releases its offspring one at a
// time, and a moving unit reserves the cell it is about to enter for as long as it needs to cross it. Each step a
// nesting unit tends its bond to its nest and hides its shadow there, and a nest hatches and animates.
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
// UnitBeginStepNested(shadow scale): a nesting unit's begin step after the unit's own. The first makes its nest;
// later, once a second, a unit whose nest has gone may find another. Its shadow takes the scale away from the
// nest and vanishes on it.
TaggedValue& kzl_Script_UnitBeginStepNested(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args);
// UnitStepNest(): a nest's begin step: once a second it may hatch one unit and step its animation; an empty nest
// shows its first frame.
TaggedValue& kzl_Script_UnitStepNest(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args);
