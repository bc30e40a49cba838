// The game's variables and built-in slots linked against the built-ins registered so far, and the global object with
// the game's slots, as a game load leaves them for compiled code: for the programs that run game scripts outside a
// game (benchmarks, fuzz targets), once per process.
#pragma once

#include <string>

#include "core/builtin_variables.h"
#include "core/code.h"
#include "core/game_code.h"
#include "core/instance.h"
#include "core/script_trace.h"
#include "game/game_variables.h"
#include "shell/builtins_registration.h"

namespace game_testing {

// The link's error (the functions game code calls that the runner does not have, which then read as undefined);
// empty when every name resolved.
inline std::string LinkGameCode() {
    BuiltinVariables_RegisterGroups();
    BuiltinVariables_Init();
    static CompiledCodeLink link{nullptr, 0,       var::kSlotCount,     var::kSlotCount, 0, GameVariables(),
                                 kzl::BuiltinSlots(), nullptr, &ScriptTraceHead};
    Code_SetCompiledLink(&link);
    Code_RegisterLinkVariables(false);
    GlobalObject = ZARaziduRira_Alloc(var::kSlotCount, VALUE_UNDEFINED, true);
    std::string error;
    return Code_ResolveLink(&error) ? std::string() : error;
}

}  // namespace game_testing
