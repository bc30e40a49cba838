// Stand-ins for the species' events that the board already runs, until each species is written.
#pragma once

#include "core/code_link.h"

// The Create event of each unit kind (the children of ObjParentUnit): the species record with no values of its
// own. The parents' Create gives the unit's lists and defaults, and the closing post-processing makes its survey
// grid and takes its kind's predators from the catalogue; the object's own sprite stays.
void StandIn_UnitKindCreate(CInstance* self, CInstance* other);
// User Event 0 of the unit kinds that tint themselves: the parent's handler only, so the unit shows no tint and
// loses any it had when it comes back after being eaten.
void StandIn_UnitKindTint(CInstance* self, CInstance* other);
