// The unit states decided outside the step logic's own rules: a food source's state follows from how long it
// stays used up, a unit in an inactive period (or frozen while the game is not running) stays INACTIVE until the
// period ends, and a bird of prey holding its catch may fly off the board with it. Each answers the state the unit
// should take; the step logic passes it on to SetUState.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// ExecNPCSourceState(): REST while available, SLEEP while used up, MOVE in the last three seconds of that period
// (a source whose vitals ran out is destroyed then).
TaggedValue& kzl_Script_ExecNPCSourceState(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                           TaggedValue** args);
// ExecINACTIVEState(): INACTIVE, REST when a period ends, FLY when a grabber starts off with its catch, or NONE (0)
// when the unit is not inactive and the step's own logic decides.
TaggedValue& kzl_Script_ExecINACTIVEState(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args);
// ExecTriggerGrabberState(): as a grabber, starts its flight off the board with its catch; true when it did.
TaggedValue& kzl_Script_ExecTriggerGrabberState(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                TaggedValue** args);
