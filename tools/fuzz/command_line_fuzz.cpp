// The runner's command line, as one text and as the tokens the system would hand over.
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "shell/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    fuzz::Prepare();
    const std::string text = fuzz::Text(bytes, size);
    CommandLine_Parse(text);
    std::vector<std::string> tokens{"runner"};
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n') {
            tokens.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    CommandLine_ParseTokens(tokens);
    runner::CommandLineArguments.clear();
    return 0;
}
