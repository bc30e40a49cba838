// For the targets over the game code's own readers: the runtime as a game load leaves it for compiled code (every
// built-in registered, the game's variable table resolved against them, the global object with the game's
// slots), set up once per process; scripts run with the global object as self, as initialisation code does.
#pragma once

#include <string>

#include "core/game_code.h"
#include "fuzz_support.h"
#include "game/testing/game_code_link.h"

namespace fuzz {

inline void PrepareGameCode() {
    static const bool prepared = [] {
        Prepare();
        // A name the runner does not have stays unresolved and reads as undefined, as it would in a game.
        game_testing::LinkGameCode();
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
