// For tests that need a folder of their own on disk.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <string>

#include "platform/file_system.h"

namespace platform_testing {

// A fresh temporary folder (real path, no trailing "/"), removed at the end.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = TempDirectory_Get() + "/fs_XXXXXX";
        char* made = ::mkdtemp(pattern.data());
        char* real = made != nullptr ? ::realpath(made, nullptr) : nullptr;
        m_path = real != nullptr ? real : "";
        std::free(real);
    }
    ~TempFolder() { Directory_DeleteRecursive(m_path.c_str()); }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

}  // namespace platform_testing
