// The built-ins that make sprites while the game runs and change their frames: from files and URLs, from
// surfaces, by duplicating, merging and deleting, by building collision masks, and saving frames as PNG files.
#pragma once

#include <cstdint>
#include <span>

#include "core/builtin_group.h"

// The data version (800 or 700) chooses the argument lists.
std::span<const BuiltinSpec> SpriteCreationBuiltins(uint32_t dataVersion);
