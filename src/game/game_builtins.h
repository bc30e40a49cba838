// The runner's built-ins the game code calls, one slot each, resolved by name at load: fn::round(s, x) is the
// script's round(x). The list is game_builtins.inc.
#pragma once

#include "core/game_code.h"

namespace fn {

#define BUILTIN(name) extern kzl::Builtin name;
#define BUILTIN_NAMED(handle, name) extern kzl::Builtin handle;
#include "game/game_builtins.inc"
#undef BUILTIN
#undef BUILTIN_NAMED

}  // namespace fn
