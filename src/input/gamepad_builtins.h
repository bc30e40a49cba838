// The gamepad group of built-ins: the slots' connection, values, thresholds, vibration and mappings.
#pragma once

#include <span>

#include "core/builtin_group.h"

std::span<const BuiltinSpec> GamepadBuiltins();
// Registers the group, then fills the mapping database (the built-in list, "gamecontrollerdb.txt" and
// "SDL_GAMECONTROLLERCONFIG").
void Gamepad_Register();
