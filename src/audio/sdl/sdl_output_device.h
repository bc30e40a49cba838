// The real output device: an SDL audio device whose callback runs the mixer.
#pragma once

#include <SDL.h>

#include "audio/device.h"

class ALCdevice_sdl final : public ALCdevice_struct {
public:
    ~ALCdevice_sdl() override;

    // Asks for the device defaults (48000 Hz, 16-bit stereo) and takes the rate SDL grants; SDL converts the rest.
    void OpenPlayback(const char* name) override;
    void StartMixer() override;
    void StopMixer() override;

private:
    static void Callback(void* self, Uint8* stream, int length);

    SDL_AudioDeviceID m_device = 0;
    bool m_subsystem = false;
    int32_t m_frameBytes = 0;
};
