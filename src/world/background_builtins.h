// The background built-ins: queries, creation, replacement, copies, saving, texture residency, the draw_background
// family (which draws sprites in version-2 data) and the texture queries; and the legacy tile built-ins.
#pragma once

#include <cstdint>
#include <span>

#include "core/builtin_group.h"

// The data version (700 or 800) chooses the argument counts and which members are registered.
std::span<const BuiltinSpec> BackgroundBuiltins(uint32_t dataVersion);
std::span<const BuiltinSpec> TileBuiltins();
