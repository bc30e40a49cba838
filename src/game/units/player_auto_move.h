// Where the player's animal goes when it plays by itself: after the nearest prey when it is worth chasing (close,
// catchable, not at its nest, not inside a block unless the animal flies over blocks, the exit port only once it is
// open), else away from a nearby predator toward the best escape cell, else on to its long target. It starts or ends
// the threat and chase reactions on the way and marks a chased prey in view; it moves nothing itself.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// UnitStepPlayerAutoMove(): [target x, target y, chosen, 0]; [999999999, 999999999, 0, 0] when nothing is chosen.
TaggedValue& kzl_Script_UnitStepPlayerAutoMove(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                               TaggedValue** args);
