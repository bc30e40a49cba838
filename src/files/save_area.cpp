#include "files/save_area.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "core/console.h"
#include "core/runner_globals.h"
#include "platform/file_system.h"
#include "platform/paths.h"

namespace {

// The user's data folder: $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
std::string UserDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') {
        const passwd* user = ::getpwuid(::getuid());
        home = user != nullptr ? user->pw_dir : "";
    }
    return std::string(home) + "/.local/share";
}

}  // namespace

const std::string& Game_GetDirectory() {
    if (runner::GameDirectory.empty()) {
        if (runner::GameFilePath.empty()) {
            runner::GameDirectory = platform::ExecutableFolder();
        } else {
            // The full path of the file's folder: a bare file name lies in the current folder.
            const std::string full = Path_GetFull(runner::GameFilePath.c_str());
            runner::GameDirectory = full.substr(0, full.rfind('/') + 1);
        }
    }
    return runner::GameDirectory;
}

const std::string& Game_GetSaveDirectory() {
    if (runner::SaveDirectory.empty()) {
        runner::SaveDirectory = UserDataFolder() + "/" + runner::GameName + "/";
        debugOutputConsole.Output("SavePrePend = %s\n", runner::SaveDirectory.c_str());
    }
    return runner::SaveDirectory;
}
