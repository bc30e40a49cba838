// What happens when two units touch. The collision event runs once with each unit of an overlapping pair as self;
// only one of the two runs decides: the player's animal's when it takes part, else the unit's with the larger id.
// From that unit's point of view the pair's roles are chosen (prey, predator, or the bolder of two competitors
// attacks); the exit port and the pond end the encounter on their own, and a chain of gates (busy, leaving or
// nesting units, the player's steering and aim, sleepers and flyers) may still call it off before it takes effect.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// UnitCollision(): the collision event of every unit with every other unit; answers 0.
TaggedValue& kzl_Script_UnitCollision(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args);
