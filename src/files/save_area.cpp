#include "files/save_area.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "core/console.h"
#include "core/runner_globals.h"
#include "datafile/game_data_header.h"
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

// The save area's folder when the game has no name that can be one (no header was read, or a damaged one). The
// game keeps a folder of its own in the data folder, so its saves work and its writes and deletions stay there:
// an empty name would give it the whole data folder, and "..", or a name with "/", a folder outside it.
constexpr char kUnnamedGameFolder[] = "unnamed_game";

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
        const std::string name =
            GameHeader_IsFolderName(runner::GameName) ? runner::GameName : std::string(kUnnamedGameFolder);
        runner::SaveDirectory = UserDataFolder() + "/" + name + "/";
        debugOutputConsole.Output("SavePrePend = %s\n", runner::SaveDirectory.c_str());
    }
    return runner::SaveDirectory;
}
