/*
 * Passes the game's start, frame and end hooks on to the legacy layer and the audio engine. Where
 * a hook serves both, the legacy layer goes first, and at the start that is what brings up the
 * library the engine needs.
 */
#include "audio/sound_hardware.h"

#include "audio/audio_engine.h"
#include "audio/legacy_sound.h"
#include "core/runner_globals.h"
#include "ds/ds_entry_points.h"
#include "files/async_request.h"

namespace {

constexpr int32_t kSystemEventSubtype = 75;

}  // namespace

void Sound_HardwareInit() {
    SoundHardware::Init();
    HardwareSounds_Clear();
    Audio_Init();
}

bool Sound_Prepare() {
    Sound_PrepareAll();
    Audio_PrepareSounds();
    // The answer is constant; a sound that fails to prepare does not show here.
    return true;
}

void Sound_Tick() {
    if (runner::NoAudio) return;
    SoundHardware::Tick();
    Audio_Tick();
}

bool Sound_HardwareQuit() {
    SoundHardware::Quit();
    return true;
}

void Sound_PostSystemStatus() {
    // The leading 2 counts the entries that follow, each a key, a real and a text, so adding an
    // entry means raising it.
    AsyncRequest_Create(DsMap_CreateFromKeyValues(2, "event_type", 0.0, "audio_system_status", "status", 0.0,
                                                  "available"),
                        kSystemEventSubtype);
}
