// The buffer built-ins that move pixels between a buffer and a surface.
#pragma once

#include <span>

#include "core/builtin_group.h"

// buffer_get_surface, buffer_set_surface: members of the buffer group, after its handle built-ins.
std::span<const BuiltinSpec> BufferSurfaceBuiltins();
