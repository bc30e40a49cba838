// The source file a test was compiled from, as a path that holds from any working folder.
#pragma once

#include <filesystem>

namespace core_testing {

// __FILE__ made absolute. A build that compiles with relative paths (a compiler cache rewrites them so that build
// trees share its entries) gives them relative to the build folder, the folder the test program sits in; the
// program may run from another folder (the whole-program tests each run in their own).
inline std::filesystem::path SourcePath(const char* file) {
    std::filesystem::path path(file);
    if (path.is_relative()) path = std::filesystem::read_symlink("/proc/self/exe").parent_path() / path;
    return path.lexically_normal();
}

}  // namespace core_testing
