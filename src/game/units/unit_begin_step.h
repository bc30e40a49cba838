// The begin step of every unit, run before any unit decides anything in the step: a unit still waiting to come
// back switches itself off again, the snapped and at-nest signals are refreshed, and, while the game is ready, the
// unit's count-downs run and once a second its vitals, the weather, the player's power-up durations and the end of
// poisoning are applied.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// UnitBeginStep(): answers 0. While the game is done it only stops the unit.
TaggedValue& kzl_Script_UnitBeginStep(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args);
