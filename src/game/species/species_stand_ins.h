// Stand-ins for the species' events that the board already runs, until each species is written.
#pragma once

#include "core/code_link.h"

// The Create event of each unit kind (the children of ObjParentUnit): the species record with no values of its
// own. The parents' Create gives the unit's lists and defaults, and the closing post-processing makes its survey
// grid and takes its kind's predators from the catalogue; the object's own sprite stays.
void StandIn_UnitKindCreate(CInstance* self, CInstance* other);
