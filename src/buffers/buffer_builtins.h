// The buffer built-ins over buffer handles.
#pragma once

#include <span>

#include "core/builtin_group.h"

// buffer_create .. buffer_decompress, in the runner's order. The buffer group goes on with the surface transfers
// (graphics/buffer_surface_builtins.h) and the asynchronous saves and loads (buffers/buffer_async.h).
std::span<const BuiltinSpec> BufferHandleBuiltins();
