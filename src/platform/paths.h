// Folders the runner needs from the system.
#pragma once

#include <string>

namespace platform {

// The folder of the running executable, with a trailing '/'.
std::string ExecutableFolder();
// The executable's full path.
std::string ExecutablePath();

}  // namespace platform
