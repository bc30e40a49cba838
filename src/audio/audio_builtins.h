// The audio engine's script-facing routines: the 95 built-ins whose names begin "audio_".
#pragma once

#include <span>

#include "core/builtin_group.h"

std::span<const BuiltinSpec> AudioBuiltins();
