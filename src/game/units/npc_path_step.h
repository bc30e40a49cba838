// The movement step of every unit but the player's animal: the wanted point is settled on a free cell at or next to
// it as the unit's long target, the board's weighted eight-direction search finds the way there, and the unit is
// sent one cell along it at its speed class, with that cell as its short target and reserved for it. Movement is
// cell by cell: each call commits the unit to one neighbouring cell, the engine carries it there by its velocity.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// UnitStepNPCSpeed(x, y, urgent): 4 (MOVE) when the unit moves, 1 (REST) when it does not; x or y 999999999 for no
// target. urgent is accepted and has no effect.
TaggedValue& kzl_Script_UnitStepNPCSpeed(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args);
