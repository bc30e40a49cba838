// The font built-ins: adding fonts from files and sprites, replacing and deleting them, their properties, and the
// two settings of TrueType fonts (resource group); font_get_uvs and font_get_texture (graphics group).
#pragma once

#include <span>

#include "core/builtin_group.h"

std::span<const BuiltinSpec> FontResourceBuiltins();
std::span<const BuiltinSpec> FontTextureBuiltins();
