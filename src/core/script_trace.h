// The stack-trace list of compiled game code: each running compiled function keeps one frame on its own stack,
// linked from the innermost outward. Runtime error reports print it as "called from" lines.
#pragma once

#include <cstdint>
#include <string>

struct ScriptTraceFrame {
    ScriptTraceFrame* previous;  // the caller's frame, or null
    const char* name;            // the function's name from the compiled-function table
    int32_t line;                // source line of the statement being run; 0 at entry
};

// The innermost frame; null between events.
inline ScriptTraceFrame* ScriptTraceHead = nullptr;

// A frame as the "called from" lines and debug_get_callstack show it: "name (line n)", or the name alone when the
// frame has no line.
std::string ScriptTrace_FrameText(const ScriptTraceFrame& frame);
