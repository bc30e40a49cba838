// The decision of every unit but the player's animal, once a step: which state it is to be in afterwards. A resting
// or sleeping unit decides at its turns, a moving one on every cell it reaches: it senses predators and prey, rates
// the cells around it, follows its behaviour programme, hides, strays home or shelters in its nest, and otherwise
// picks a target (critical, non-critical or random) and steps one cell toward it, breaking out along an open line
// when it has been stuck. Food sources, units held inactive and flying units are settled early.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// UnitStepNPC(): the next state for SetUState: 1 REST, 2 SLEEP, 4 MOVE, 16 flying, the state a food source's or an
// inactive unit's executor gives, or 32 for a unit already in state 32 (SetUState turns that into REST).
TaggedValue& kzl_Script_UnitStepNPC(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args);
