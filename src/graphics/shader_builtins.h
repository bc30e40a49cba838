// The script face of user shaders: selection, uniform and sampler lookups, uniform setters, and the texture stage
// and texel-size built-ins that shaders use.
#pragma once

#include <span>

#include "core/builtin_group.h"

std::span<const BuiltinSpec> ShaderBuiltins();
