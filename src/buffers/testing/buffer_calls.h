// For tests of the buffer built-ins: calling them by name through the built-in table (the buffer group registered
// on first use), with the argument and result holders of the data-structure tests.
#pragma once

#include <initializer_list>

#include "buffers/buffer_async.h"
#include "buffers/buffer_builtins.h"
#include "buffers/buffer_manager.h"
#include "ds/testing/ds_calls.h"
#include "graphics/buffer_surface_builtins.h"

namespace buffer_testing {

using ds_testing::Arg;
using ds_testing::Number;
using ds_testing::Real;
using ds_testing::Result;
using ds_testing::Text;

// The whole buffer group in the runner's order.
inline void RegisterBufferGroup() {
    Function_AddGroup(BufferHandleBuiltins());
    Function_AddGroup(BufferSurfaceBuiltins());
    Function_AddGroup(BufferAsyncBuiltins());
}

inline Result BufferCall(const char* name, std::initializer_list<Arg> args = {}) {
    return ds_testing::CallInGroup("buffer_create", RegisterBufferGroup, name, args);
}

}  // namespace buffer_testing
