// The power-up tokens the player's animal uses by itself: the first inventory token whose kind's rule says it is
// needed now is consumed, one per call. The health, food and hydration tokens are used whenever that vital is low;
// the other kinds only while the animal plays by itself and that power-up is not running already.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// UnitStepPlayerPowerupTrig(auto): auto, held to 0..1, is whether the animal plays by itself. Answers 0.
TaggedValue& kzl_Script_UnitStepPlayerPowerupTrig(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                  TaggedValue** args);
