// The replay driver's input script: a text read whole; a script it accepts ends with its end line.
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "shell/testing/replay_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string text = fuzz::Text(bytes, size);
    const ReplayScript script = Replay_ParseScript(text);
    const bool endsRight = script.error.empty() ? !script.lines.empty() && script.lines.back().action == ReplayAction::kEnd
                                                : script.lines.empty();
    if (!endsRight) std::abort();
    return 0;
}
