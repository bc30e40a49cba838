// Where a unit other than the player's animal heads in this step: the point it wants (_SignalTargX, _SignalTargY,
// 999999999 while unset) before the path step settles it on a cell. In a critical situation (a threat or a chase
// sensed recently) a threatened bird stays on its perch, a nesting unit may run home, and any other takes the best
// neighbouring cell of its weighted move. Otherwise it keeps clear of a predator in sight, closes on prey in sight,
// keeps its place in a pack or a herd, follows its mother, drifts back to its home column or holds on to a long
// target in view; when none of these applies the target stays unset for the random wander.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// UnitStepNPCMoveCritical(): always leaves a target.
TaggedValue& kzl_Script_UnitStepNPCMoveCritical(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                TaggedValue** args);
// UnitStepNPCMoveNonCritical(): a target from the first behaviour that gives one; nothing when one is set already.
TaggedValue& kzl_Script_UnitStepNPCMoveNonCritical(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                   TaggedValue** args);
