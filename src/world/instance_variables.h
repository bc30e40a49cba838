// The instance group of the built-in variable table, in its fixed order. The physics rows, which the physics
// area registers, come between the two parts.
#pragma once

#include <span>

#include "core/builtin_variables.h"

// x to event_data.
std::span<const BuiltinVariableSpec> InstanceVariables();
// display_aa, delta_time, webgl_enabled, layer.
std::span<const BuiltinVariableSpec> InstanceVariablesAfterPhysics();
