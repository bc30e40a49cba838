// A wandering target for a unit that has no other: one of fourteen patterns around the unit, inside a box of its
// vision cut to the view and the stage, drawn with a bias away from the view's edges (for the player's animal,
// toward its drift side) and, for a roaming unit far from its start column, pulled back there. The point is
// snapped to a cell and taken only when that cell of the block grid is free; after three failed attempts the unit's
// own position is the target.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// UnitStepNPCMoveRandom(): _SignalTargX and _SignalTargY always set; pattern 11 may turn the unit about.
TaggedValue& kzl_Script_UnitStepNPCMoveRandom(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                              TaggedValue** args);
