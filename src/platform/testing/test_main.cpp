// The main of every test program: pins the settings tests depend on (time zone, locale, SDL drivers that need no
// display or sound card) unless the caller set them, points the user's data folder, and with it every game's save
// area, at a fresh temporary folder whatever the caller set, so that no test reads or writes a player's files, then
// runs the tests and removes the folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string_view>

#include "platform/testing/private_data_home.h"

namespace {

// A death test's child that the framework started again from the program's start: it runs in its parent's data
// folder (it inherits XDG_DATA_HOME) and dies without coming back to remove a folder.
bool IsDeathTestChild(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]).starts_with("--gtest_internal_run_death_test")) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("TZ", "UTC", 0);
    setenv("LC_ALL", "C.UTF-8", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    tzset();
    std::setlocale(LC_ALL, "");
    std::optional<platform_testing::PrivateDataHome> dataHome;
    if (!IsDeathTestChild(argc, argv)) {
        dataHome.emplace();
        if (dataHome->Folder().empty()) return 1;
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
