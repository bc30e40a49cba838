/*
 * Makes a uniquely named folder, points XDG_DATA_HOME at it for the whole process, and deletes it
 * with its contents on destruction.
 */
#include "platform/testing/private_data_home.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace platform_testing {

PrivateDataHome::PrivateDataHome() {
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / "data_home_XXXXXX").string();
    if (error) pattern = "/tmp/data_home_XXXXXX";
    // mkdtemp fills in the six X's in place, so pattern holds the real name afterwards.
    if (mkdtemp(pattern.data()) != nullptr) {
        m_folder = pattern;
    } else {
        std::perror("private data folder");
    }
    setenv("XDG_DATA_HOME", m_folder.empty() ? "/nonexistent/data_home" : m_folder.c_str(), 1);
}

PrivateDataHome::~PrivateDataHome() {
    if (m_folder.empty()) return;
    std::error_code error;
    std::filesystem::remove_all(m_folder, error);
}

}  // namespace platform_testing
