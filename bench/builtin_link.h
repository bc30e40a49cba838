// Benchmarks that call built-ins as game code does (through kzl::Builtin slots) link those slots first.
#pragma once

#include <string>

#include "core/code_link.h"
#include "core/game_code.h"
#include "core/script_trace.h"

#include "bench_support.h"

namespace bench {

// Resolves the program's built-in slots once, against the group registerGroup registers (known by its member).
inline void LinkBuiltins(void (*registerGroup)(), const char* member) {
    static const bool linked = [&] {
        BuiltinIndex(registerGroup, member);
        static VariableRecord* noVariables[] = {nullptr};
        static CompiledCodeLink link{nullptr, 0, 0, 0, 0, noVariables, kzl::BuiltinSlots(), nullptr,
                                     &ScriptTraceHead};
        Code_SetCompiledLink(&link);
        std::string error;
        return Code_ResolveLink(&error);
    }();
    (void)linked;
}

}  // namespace bench
