// The sprite property built-ins: size, frames, origin, box and option getters, the origin, box and precise
// setters, the playback speed, and the prefetch and flush family that controls texture residency.
#pragma once

#include <span>

#include "core/builtin_group.h"

// The speed built-ins are members only for version-2 game data.
std::span<const BuiltinSpec> SpritePropertyBuiltins(bool version2);
