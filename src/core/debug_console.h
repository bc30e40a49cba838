// The console of the start-up and loading markers: silent until -debugoutput names a file, then the debug-kind
// console (standard output, the debugger link and that file).
#pragma once

#include "core/console.h"
#include "core/runner_globals.h"

inline tagIConsole& DebugConsole() {
    if (runner::DebugOutputFile.empty()) return silentConsole;
    return debugOutputConsole;
}
