#include "core/script_trace.h"

std::string ScriptTrace_FrameText(const ScriptTraceFrame& frame) {
    std::string text = frame.name != nullptr ? frame.name : "";
    if (frame.line >= 0) text += " (line " + std::to_string(frame.line) + ")";
    return text;
}
