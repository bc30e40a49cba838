#include "shell/runner_main.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/runner_globals.h"
#include "platform/message_box.h"
#include "platform/paths.h"

int Runner_Main(int argc, char** argv) {
    std::string gameFilePath;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-game" && i + 1 < argc) {
            gameFilePath = argv[++i];
        } else if (arg == "-headless") {
            runner::Headless = true;
        }
    }
    platform::SetHeadless(runner::Headless);
    if (gameFilePath.empty()) gameFilePath = platform::ExecutableFolder() + "data.win";

    std::error_code ec;
    if (!std::filesystem::is_regular_file(gameFilePath, ec)) {
        char text[1024];
        std::snprintf(text, sizeof text, "Unable to find game!!: %s", gameFilePath.c_str());
        platform::ShowMessage("Error", text);
        return 1;
    }
    return runner::ExitCode;
}
