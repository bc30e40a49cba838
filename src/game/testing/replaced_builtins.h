// For tests of game scripts that ask the machine (the display, the window, the input devices): the built-ins
// replaced through it run the test's routines; the real routines come back when it goes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/builtin_function.h"

namespace game_testing {

class ReplacedBuiltins {
public:
    ReplacedBuiltins() = default;
    ReplacedBuiltins(const ReplacedBuiltins&) = delete;
    ReplacedBuiltins& operator=(const ReplacedBuiltins&) = delete;
    ~ReplacedBuiltins() {
        for (const auto& [name, routine] : m_replaced) Function_Replace(name.c_str(), routine);
    }

    // The built-in must be registered already.
    void Replace(const char* name, BuiltinRoutine routine) {
        int32_t id = -1;
        const char* entryName = nullptr;
        BuiltinRoutine old = nullptr;
        int32_t count = 0;
        ASSERT_TRUE(Function_Find(name, id) && Function_Get(id, entryName, old, count)) << name;
        m_replaced.emplace_back(name, old);
        Function_Replace(name, routine);
    }

private:
    std::vector<std::pair<std::string, BuiltinRoutine>> m_replaced;
};

}  // namespace game_testing
