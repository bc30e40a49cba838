// A fresh user data folder for a test that runs the game through the harness: XDG_DATA_HOME points at a new
// temporary folder (so the game's save area lies inside it) until the object goes, when the old value comes back
// and the folder is removed.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace game_testing {

class ScopedDataHome {
public:
    ScopedDataHome() {
        char pattern[] = "/tmp/game_data_home_XXXXXX";
        m_folder = mkdtemp(pattern);
        if (const char* old = std::getenv("XDG_DATA_HOME")) m_old = old;
        setenv("XDG_DATA_HOME", m_folder.c_str(), 1);
    }
    ~ScopedDataHome() {
        if (m_old) {
            setenv("XDG_DATA_HOME", m_old->c_str(), 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }
    ScopedDataHome(const ScopedDataHome&) = delete;
    ScopedDataHome& operator=(const ScopedDataHome&) = delete;

    const std::string& Folder() const { return m_folder; }

private:
    std::string m_folder;
    std::optional<std::string> m_old;
};

}  // namespace game_testing
