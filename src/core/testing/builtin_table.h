// For tests of a group of built-ins: the whole table as the group alone registers it, checked entry by entry.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/builtin_function.h"

namespace core_testing {

// Empties the built-in table, registers one group and expects exactly the given names, in order, with their
// argument counts, each with a routine.
inline void ExpectGroupTable(void (*registerGroup)(), const std::vector<std::pair<std::string, int32_t>>& expected) {
    Function_FreeTable();
    registerGroup();
    ASSERT_EQ(Function_Count(), static_cast<int32_t>(expected.size()));
    for (int32_t i = 0; i < Function_Count(); ++i) {
        const char* name = nullptr;
        BuiltinRoutine routine = nullptr;
        int32_t count = 0;
        ASSERT_TRUE(Function_Get(i, name, routine, count));
        EXPECT_EQ(name, expected[static_cast<size_t>(i)].first) << i;
        EXPECT_EQ(count, expected[static_cast<size_t>(i)].second) << name;
        EXPECT_NE(routine, nullptr) << name;
    }
}

}  // namespace core_testing
