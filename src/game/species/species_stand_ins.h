// Stand-ins for the species' events that the board already runs, until each species is written.
#pragma once

#include "core/code_link.h"

// The Create event of each unit kind (the children of ObjParentUnit): runs its parent's Create only, so a unit of
// any kind has the unit's lists and values, without its species record.
void StandIn_UnitKindCreate(CInstance* self, CInstance* other);
