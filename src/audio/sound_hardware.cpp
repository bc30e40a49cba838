#include "audio/sound_hardware.h"

#include "audio/alc.h"
#include "audio/audio_engine.h"
#include "core/runner_globals.h"

void Sound_HardwareInit() {
    if (!runner::NoAudio) QBOpenAL_Init(nullptr, nullptr);
    Audio_Init();
}

bool Sound_Prepare() {
    Audio_PrepareSounds();
    return true;
}

void Sound_Tick() {
    if (runner::NoAudio) return;
    Audio_Tick();
}

bool Sound_HardwareQuit() {
    Audio_Quit();
    QBOpenAL_Shutdown();
    return true;
}
