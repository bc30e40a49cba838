// The animated-GIF built-ins of the miscellaneous group (registered with version-2 game data).
#pragma once

#include <span>

#include "core/builtin_group.h"

std::span<const BuiltinSpec> GifBuiltins();
