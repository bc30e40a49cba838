// For tests of the file built-ins: calling them by name through the built-in table (the file group registered on
// first use), with the argument and result holders of the data-structure tests.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "core/builtin_function.h"
#include "data/file_builtins.h"
#include "data/testing/ds_calls.h"

namespace file_testing {

using ds_testing::Arg;
using ds_testing::Real;
using ds_testing::Result;
using ds_testing::TakeLastReport;
using ds_testing::Text;

inline Result FileCall(const char* name, std::initializer_list<Arg> args = {}) {
    int32_t id = -1;
    if (!Function_Find("file_bin_open", id)) Function_File_Register();
    return ds_testing::Call(name, args);
}

// The handle or number a built-in answered.
inline int Number(const Result& r) { return static_cast<int>(Real(r)); }

}  // namespace file_testing
