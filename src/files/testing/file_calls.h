// For tests of the file built-ins: calling them by name through the built-in table (the file group registered on
// first use), with the argument and result holders of the data-structure tests.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "ds/testing/ds_calls.h"
#include "files/file_builtins.h"

namespace file_testing {

using ds_testing::Arg;
using ds_testing::Number;
using ds_testing::Real;
using ds_testing::Result;
using ds_testing::TakeLastReport;
using ds_testing::Text;

inline Result FileCall(const char* name, std::initializer_list<Arg> args = {}) {
    return ds_testing::CallInGroup("file_bin_open", Function_File_Register, name, args);
}

}  // namespace file_testing
