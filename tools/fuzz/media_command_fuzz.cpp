// The media-command interpreter: each line of the input sent as one command, with a reply, then every file and
// the disc closed again.
#include <algorithm>
#include <string>

#include "audio/media_commands.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    fuzz::Prepare();
    const std::string text = fuzz::Text(bytes, size);
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        char reply[128];
        Media_SendString(text.substr(start, end - start).c_str(), reply, sizeof reply);
        start = end + 1;
    }
    Media_Reset();
    return 0;
}
