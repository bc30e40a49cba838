// The keyboard and mouse members of the interaction group, followed by the members that reach the system's own
// keyboard state, the waits and the legacy joystick.
#pragma once

#include <span>

#include "core/builtin_group.h"

std::span<const BuiltinSpec> InteractionInputBuiltins();
std::span<const BuiltinSpec> SystemInputBuiltins();
