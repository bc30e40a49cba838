// The motion, movement and planning built-ins, members of the game group. They move the calling instance.
#pragma once

#include <span>

#include "core/builtin_group.h"

std::span<const BuiltinSpec> MotionBuiltins();
// The planning built-ins (mp_*), registered in their places after the collision built-ins.
std::span<const BuiltinSpec> MotionPlanningBuiltins();
