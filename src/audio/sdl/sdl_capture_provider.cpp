/*
 * Lists SDL's capture devices and opens them as streams that a reader polls. Listing holds the
 * audio subsystem only while it runs, whereas a successful Open leaves its hold to the stream,
 * whose destructor gives it back. A reader asks for the packet size, gets the samples copied into
 * the stream's own packet, and has nothing to release because dequeuing has already consumed them.
 */
#include "audio/sdl/sdl_capture_provider.h"

#include <SDL.h>

#include <algorithm>

#include "core/console.h"

namespace {

constexpr int32_t kPacketFrames = 1024;

class SdlCaptureStream final : public CaptureStream {
public:
    // The asked rate can be stated as the real one, since Open allows SDL no changes to the wanted
    // format.
    SdlCaptureStream(SDL_AudioDeviceID device, int32_t rate) : m_device(device), m_format{rate, 1, 32} {}
    ~SdlCaptureStream() override {
        SDL_CloseAudioDevice(m_device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    CaptureFormat Format() const override { return m_format; }

    int32_t NextPacketSize() override {
        // The queue counts bytes: 6000 bytes are 1500 frames, reported as 1024, with the rest left
        // for the next call.
        const auto frames = static_cast<int32_t>(SDL_GetQueuedAudioSize(m_device) / sizeof(float));
        return std::min(frames, kPacketFrames);
    }

    const void* GetBuffer(int32_t* frames, bool* silent) override {
        // Recording goes on between the calls, so this may return more frames than NextPacketSize
        // said; *frames is the count to use. The next call overwrites the packet.
        const Uint32 bytes = SDL_DequeueAudio(m_device, m_packet, sizeof m_packet);
        *frames = static_cast<int32_t>(bytes / sizeof(float));
        *silent = false;
        return m_packet;
    }

    void ReleaseBuffer(int32_t /*frames*/) override {}

private:
    SDL_AudioDeviceID m_device;
    CaptureFormat m_format;
    float m_packet[kPacketFrames];
};

}  // namespace

std::vector<std::string> SdlCaptureProvider::DeviceNames() {
    std::vector<std::string> names;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return names;
    const int count = SDL_GetNumAudioDevices(1);
    for (int i = 0; i < count; ++i) {
        const char* name = SDL_GetAudioDeviceName(i, 1);
        // A nameless device keeps an empty entry, so that positions in the list remain the indices
        // Open takes.
        names.emplace_back(name != nullptr ? name : "");
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return names;
}

std::unique_ptr<CaptureStream> SdlCaptureProvider::Open(int32_t index, int32_t rate, int32_t bufferFrames) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    const char* name = SDL_GetAudioDeviceName(index, 1);
    if (name == nullptr) {  // no such device: SDL would open its default one instead
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // The callback stays null, which is what makes SDL queue the recording for SDL_DequeueAudio.
    SDL_AudioSpec wanted{};
    wanted.freq = rate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    // The cap also keeps the value within Uint16: 32000 frames become 1024.
    wanted.samples = static_cast<Uint16>(std::min(bufferFrames, kPacketFrames));
    SDL_AudioSpec granted{};
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(name, 1, &wanted, &granted, 0);
    if (device == 0) {
        debugOutputConsole.Output("Could not open the capture device: %s\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL opens devices paused; without this the queue would stay empty.
    SDL_PauseAudioDevice(device, 0);
    return std::make_unique<SdlCaptureStream>(device, rate);
}
