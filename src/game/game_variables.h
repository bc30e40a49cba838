// The game's variables as its compiled code names them. Globals and instance variables live in slots: place i of
// the link's variable table is global slot i and instance slot i. The built-in variables the code reads follow,
// each a record whose id the load resolves by name. The lists are game_variable_slots.inc and
// game_builtin_variables.inc.
#pragma once

#include <cstdint>

#include "core/code_link.h"

namespace var {

enum Slot : int32_t {
#define SLOT(name) name,
#define RESERVED_SLOT(name) name,
#include "game/game_variable_slots.inc"
#undef SLOT
#undef RESERVED_SLOT
    kSlotCount,
};

}  // namespace var

namespace builtin_var {

#define BUILTIN_VARIABLE(name) extern VariableRecord name;
#include "game/game_builtin_variables.inc"
#undef BUILTIN_VARIABLE

}  // namespace builtin_var

// The link's variable table: the slot names in slot order, then the built-in variable records; ended by null.
VariableRecord** GameVariables();
