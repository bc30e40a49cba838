// The one unit that matters most to a unit in this step: the nearest predator, or, when there is none, the nearest
// prey, written to _SignalNearPredInst and _SignalNearPreyInst (-4 for none) for the step logic to flee or chase.
// An ordinary unit may single out the player's animal, more often and from further away in the harder game
// modes, less often when many units already hunt it. The player's animal looks for predators close by and for
// prey by its needs: the open exit, a pond, its own prey species, a power-up.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// GetSignalNPCPredPrey(): as an ordinary unit, sets the predator signal and, without a predator, the prey signal.
// Always true.
TaggedValue& kzl_Script_GetSignalNPCPredPrey(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                             TaggedValue** args);
// GetSignalPlayerPredPrey(): as the player's animal, sets both signals, at most one of them to a unit; true when
// one is.
TaggedValue& kzl_Script_GetSignalPlayerPredPrey(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                TaggedValue** args);
// script513() and script517(): empty; each answers 0.
TaggedValue& kzl_Script_script513(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                  TaggedValue** args);
TaggedValue& kzl_Script_script517(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                  TaggedValue** args);
