// replay_run DATA SCRIPT [--shots DIR] [--seed N] [--window] [--keep-save DIR]: plays the input script on the data
// file with the game's code, headless (SDL's offscreen driver) or, with --window, in a real window on $DISPLAY.
// Prints the "replay:" lines and exits 0 when the script reached its end line, 1 when it failed, 2 for a wrong
// command line. --keep-save copies the run's save area (its configuration file) into DIR when the run ends, for a
// caller that compares what two runs stored.
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "core/code_link.h"
#include "platform/testing/private_data_home.h"
#include "shell/testing/replay_checks.h"
#include "shell/testing/replay_driver.h"
#include "shell/testing/replay_script.h"

namespace {

int Usage() {
    std::cerr << "usage: replay_run DATA SCRIPT [--shots DIR] [--seed N] [--window] [--keep-save DIR]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const platform_testing::PrivateDataHome dataHome;
    if (argc < 3) return Usage();
    ReplayOptions options;
    options.dataFile = argv[1];
    const std::string scriptFile = argv[2];
    std::string keptSave;
    for (int i = 3; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--window") {
            options.videoDriver = "x11";
        } else if (option == "--shots" && i + 1 < argc) {
            options.shotsFolder = argv[++i];
        } else if (option == "--keep-save" && i + 1 < argc) {
            keptSave = argv[++i];
        } else if (option == "--seed" && i + 1 < argc) {
            const std::string_view text = argv[++i];
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), options.seed);
            if (error != std::errc() || end != text.data() + text.size()) return Usage();
        } else {
            return Usage();
        }
    }
    std::ifstream file(scriptFile, std::ios::binary);
    if (!file) {
        std::cerr << "replay_run: cannot read " << scriptFile << "\n";
        return 2;
    }
    std::ostringstream text;
    text << file.rdbuf();
    const ReplayScript script = Replay_ParseScript(text.str());
    ReplayDriver driver(options, std::cout);
    const int code = driver.Play(script, Code_GetCompiledLink);
    if (code != 0) std::cerr << driver.ConsoleLog();
    if (!keptSave.empty()) {
        const std::string fault = replay_checks::KeepSaveArea(driver, keptSave);
        if (!fault.empty()) {
            std::cerr << "replay_run: " << fault << "\n";
            return 1;
        }
    }
    return code;
}
