// The texture-group built-ins: release, upload and ask about the device
// textures of a whole texture group or of one texture, list a group's members,
// and switch the texture debug messages.
#pragma once

#include <span>

#include "core/builtin_group.h"

std::span<const BuiltinSpec> TextureGroupBuiltins();
