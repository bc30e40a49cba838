// The display and window built-ins of the graphics group: the display's size and modes, the frame timing switches,
// and the game window's caption, colour, cursor, position, size and the mouse in window coordinates.
#pragma once

#include <span>

#include "core/builtin_group.h"

std::span<const BuiltinSpec> DisplayBuiltins();
std::span<const BuiltinSpec> WindowBuiltins();
