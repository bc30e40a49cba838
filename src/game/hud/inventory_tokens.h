// The power-up inventory: a collected power-up becomes a token (an ObjInvToken, one per power-up spec) that the
// player uses later. InventoryAddToken(spec, kind, duration, colour), run by the collected power-up unit, counts up
// the token of that spec (at most 9) or creates it, makes it flash, plays the pick-up sound and destroys the unit.
// InventoryConsumeToken(kind), run by a token, applies one use to the player's animal (health, food or hydration
// +100, or the kind's timer, refused while it runs; Supreme both), shows a sparkle, counts the token down, destroys
// a spent token of an instant kind and plays the use sound. A use attempt that gets past the count, the animal and
// the cool-down blocks the token for its timeout, whatever follows. Both answer 0.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

TaggedValue& kzl_Script_InventoryAddToken(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args);
TaggedValue& kzl_Script_InventoryConsumeToken(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                              TaggedValue** args);
