// The user's data folder of every program of ours but the runner (the tests, the fuzz targets and their seed tool,
// the replay and session players, the benchmarks): a fresh temporary folder that XDG_DATA_HOME names while the
// object lives, whatever the environment held (no XDG_DATA_HOME leads to ~/.local/share, the player's own), so
// that every save area such a program opens, and the configuration file the game writes at its first start, lies
// inside it. The folder is removed when the object goes.
#pragma once

#include <string>

namespace platform_testing {

class PrivateDataHome {
public:
    PrivateDataHome();
    ~PrivateDataHome();
    PrivateDataHome(const PrivateDataHome&) = delete;
    PrivateDataHome& operator=(const PrivateDataHome&) = delete;

    // Empty when no temporary folder could be made: XDG_DATA_HOME then names a path that does not exist, so that
    // a save area still never falls back to the player's.
    const std::string& Folder() const { return m_folder; }

private:
    std::string m_folder;
};

}  // namespace platform_testing
