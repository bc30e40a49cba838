// For tests that write files: a path in the test temporary folder with nothing at it yet, and the bytes of a file.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace core_testing {

// "runner_<area>_<tag>_<test>.txt": under ctest many tests run at once, each in a process of its own, and the test's
// name keeps their files apart. It stays the same in the process a death test starts to rerun the test.
inline std::string TempFile(const char* area, const char* tag) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test == nullptr ? "none" : std::string(test->test_suite_name()) + "." + test->name();
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    std::string path = ::testing::TempDir() + "runner_" + area + "_" + tag + "_" + name + ".txt";
    std::remove(path.c_str());
    return path;
}

// The bytes of a file ("" when it does not open).
inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

}  // namespace core_testing
