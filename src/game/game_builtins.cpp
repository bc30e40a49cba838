#include "game/game_builtins.h"

namespace fn {

// Each handle lists its slot as it is made, so the slots follow the list's order.
#define BUILTIN(name) kzl::Builtin name(#name);
#define BUILTIN_NAMED(handle, name) kzl::Builtin handle(name);
#include "game/game_builtins.inc"
#undef BUILTIN
#undef BUILTIN_NAMED

}  // namespace fn
