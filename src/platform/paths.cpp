/*
 * Finds the running executable through Linux's /proc/self/exe link and cuts its folder from that
 * path.
 */
#include "platform/paths.h"

#include <filesystem>
#include <system_error>

namespace platform {

std::string ExecutablePath() {
    // Read once; after a failed read it stays empty, and ExecutableFolder answers "./".
    static const std::string path = [] {
        std::error_code ec;
        auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
        return ec ? std::string() : p.string();
    }();
    return path;
}

std::string ExecutableFolder() {
    std::string path = ExecutablePath();
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

}  // namespace platform
