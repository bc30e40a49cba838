// The audio pages of the debug overlay: the library's sources with their buffer queues (overlay switch 0x10), and
// the sync group chosen by audio_sync_group_debug (switch 0x20, drawn by COggAudio::DrawDebug). The overlay calls
// them once per frame while their switch is on, between its begin and end.
#pragma once

#include <cstdint>

// The overlay switches of the two pages, set by audio_debug and audio_sync_group_debug.
constexpr uint32_t kDebugOverlayAudio = 0x10;
constexpr uint32_t kDebugOverlaySyncGroup = 0x20;

// One line per playing, paused or stopped source of the current context; nothing without one.
void AudioDebug_Draw();
