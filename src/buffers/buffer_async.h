// Asynchronous buffer saves and loads: single requests, or named groups of them, whose file work is done in the
// next asynchronous stage of the step and whose result reaches the game as an asynchronous event (subtype 72)
// with the map keys "id", "status" (1 when every file succeeded, else 0) and "error" (0).
#pragma once

#include <cstdint>
#include <span>

#include "core/builtin_group.h"

// buffer_save_async, buffer_load_async, buffer_async_group_begin, buffer_async_group_end,
// buffer_async_group_option.
std::span<const BuiltinSpec> BufferAsyncBuiltins();
