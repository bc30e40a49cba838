// The audio engine's script-facing routines: the 95 built-ins whose names begin "audio_".
#pragma once

#include <span>

#include "core/builtin_group.h"

std::span<const BuiltinSpec> AudioBuiltins();

// The debug-overlay flags the two audio displays set.
constexpr uint32_t kDebugOverlayAudio = 0x10;
constexpr uint32_t kDebugOverlaySyncGroup = 0x20;
