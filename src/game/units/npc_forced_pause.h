// How long a computer-controlled unit keeps up a flight from the player's animal, or a chase of it, before it
// tires: a signed count of the turns of that interaction (positive while it flees, negative while it chases), a
// limit drawn afresh each turn from the species' reaction and endurance, and an earlier pause when its health is
// low. The state machine turns a pause into a slow-down; the collision handler starts the count afresh.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// ResetNPCForcedPause(): the count back to 0 (not started); answers 0.
TaggedValue& kzl_Script_ResetNPCForcedPause(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args);
// UnitStepNPCForcedPause(): 1 when the unit pauses in this turn, else 0.
TaggedValue& kzl_Script_UnitStepNPCForcedPause(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                               TaggedValue** args);
