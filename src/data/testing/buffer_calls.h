// For tests of the buffer built-ins: calling them by name through the built-in table (the buffer group registered
// on first use), with the argument and result holders of the data-structure tests.
#pragma once

#include <initializer_list>

#include "data/buffer_builtins.h"
#include "data/buffer_manager.h"
#include "data/testing/ds_calls.h"

namespace buffer_testing {

using ds_testing::Arg;
using ds_testing::Number;
using ds_testing::Real;
using ds_testing::Result;
using ds_testing::Text;

inline Result BufferCall(const char* name, std::initializer_list<Arg> args = {}) {
    return ds_testing::CallInGroup("buffer_create", Buffer_RegisterBuiltins, name, args);
}

}  // namespace buffer_testing
