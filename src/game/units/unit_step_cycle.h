// The step and end step of every unit. In its step a unit counts the pointer's hover and its turn (a new turn
// every _SynchCountMax steps), runs the state machine of the player's animal or of any other unit, and takes the
// state it answers. In its end step (shared with blocks and decorations) its frame is kept within its animation's
// range and its sprite, and its depth follows its foot. While the game is done neither runs; while the player's
// animal is missing no unit steps.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// UnitStep(), UnitEndStep(): each answers 0.
TaggedValue& kzl_Script_UnitStep(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                 TaggedValue** args);
TaggedValue& kzl_Script_UnitEndStep(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args);
