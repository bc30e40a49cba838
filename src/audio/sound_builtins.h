// The legacy sound built-ins: the sound resources (registered with the resource group) and legacy playback, and
// the routine that registers the sound group: playback, then the CD built-ins, then the audio engine's.
#pragma once

#include <span>

#include "core/builtin_group.h"

// sound_name to audio_delete: the resource group's members.
std::span<const BuiltinSpec> SoundResourceBuiltins();
// sound_play to sound_3d_set_sound_cone.
std::span<const BuiltinSpec> SoundPlaybackBuiltins();
// cd_init to MCI_command.
std::span<const BuiltinSpec> CdBuiltins();
// The 137 entries of the sound group, in order.
void Function_Sound_Register();
