// For the targets over the game code's own readers: the runtime as a game load leaves it for compiled code (every
// built-in registered, the game's variable table resolved against them, the global object with the game's
// slots), set up once per process; scripts run with the global object as self, as initialisation code does.
#pragma once

#include <string>

#include "core/builtin_variables.h"
#include "core/code.h"
#include "core/game_code.h"
#include "core/instance.h"
#include "core/script_trace.h"
#include "fuzz_support.h"
#include "game/game_variables.h"

namespace fuzz {

inline void PrepareGameCode() {
    static const bool prepared = [] {
        Prepare();
        BuiltinVariables_RegisterGroups();
        BuiltinVariables_Init();
        static CompiledCodeLink link{nullptr, 0,       var::kSlotCount,     var::kSlotCount, 0, GameVariables(),
                                     kzl::BuiltinSlots(), nullptr, &ScriptTraceHead};
        Code_SetCompiledLink(&link);
        Code_RegisterLinkVariables(false);
        GlobalObject = ZARaziduRira_Alloc(var::kSlotCount, VALUE_UNDEFINED, true);
        // A name the runner does not have stays unresolved and reads as undefined, as it would in a game.
        std::string error;
        Code_ResolveLink(&error);
        return true;
    }();
    (void)prepared;
    runner::ErrorRaised = false;
}

// Runs a compiled script as game code calls it, with the global object as self.
template <typename... A>
kzl::Value RunScript(CompiledScript script, const A&... args) {
    CInstance* self = reinterpret_cast<CInstance*>(GlobalObject);
    kzl::Scope s(self, self, "fuzz");
    kzl::Value result = kzl::CallScript(s, script, args...);
    runner::ErrorRaised = false;
    return result;
}

}  // namespace fuzz
