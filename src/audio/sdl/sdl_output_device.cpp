#include "audio/sdl/sdl_output_device.h"

#include <cstring>

#include "audio/al_objects.h"
#include "audio/mixer.h"

ALCdevice_sdl::~ALCdevice_sdl() {
    if (m_device != 0) SDL_CloseAudioDevice(m_device);
    if (m_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void ALCdevice_sdl::OpenPlayback(const char* /*name*/) {
    m_subsystem = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (m_subsystem) {
        SDL_AudioSpec wanted{};
        wanted.freq = frequency;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = static_cast<Uint8>(ALu_ChannelsOfFormat(format));
        wanted.samples = 1024;
        wanted.callback = &ALCdevice_sdl::Callback;
        wanted.userdata = this;
        SDL_AudioSpec granted{};
        m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &granted, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (m_device != 0) {
            frequency = granted.freq;
            m_frameBytes = ALu_ChannelsOfFormat(format) * ALu_BytesOfFormat(format);
            return;
        }
    }
    // The library's open failure: alcOpenDevice sees it and falls back to the null device.
    AL_SetLastError(AL_INVALID_VALUE);
}

void ALCdevice_sdl::StartMixer() { SDL_PauseAudioDevice(m_device, 0); }

// Pausing waits for a callback in progress, so no mix runs once this returns.
void ALCdevice_sdl::StopMixer() { SDL_PauseAudioDevice(m_device, 1); }

void ALCdevice_sdl::Callback(void* self, Uint8* stream, int length) {
    auto* device = static_cast<ALCdevice_sdl*>(self);
    const int32_t frames = length / device->m_frameBytes;
    std::memset(stream, 0, static_cast<size_t>(length));  // silence when no context is current
    ALu_Mix(device, stream, frames);
    ALu_AdvanceSources(device, frames);
    device->Mixed(stream, frames);
}
