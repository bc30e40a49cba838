// The placeholder units of chunk rooms (a prey, a predator or a competitor of the player's animal) replaced by real
// units of the player's food web once the player's animal stands on the board.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// AddAbstractType(placeholder, spec, section): every instance of the placeholder object on the stage is destroyed and
// one unit of the role is placed at its (x, y) through the unit placer, as a fixed point of the section. Answers the
// units placed; 0 for an object that is no placeholder, which is left alone.
TaggedValue& kzl_Script_AddAbstractType(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args);
