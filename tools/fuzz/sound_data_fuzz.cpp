// Sound data: the first byte picks the reader (a WAV image, Ogg data probed and decoded whole, or PCM bytes of a
// script buffer made a buffer sound and queued), the rest is the data. For a buffer sound the next five bytes give
// its format, rate, offset, length and channels.
#include "audio/al.h"
#include "audio/alc.h"
#include "audio/audio_buffer_sounds.h"
#include "audio/audio_engine.h"
#include "audio/null/null_device.h"
#include "audio/ogg_decode.h"
#include "fuzz_buffer.h"
#include "fuzz_support.h"

namespace {

void FreeLibraryBuffer(int32_t id) {
    if (id > 0) alDeleteBuffers(1, &id);
}

void BufferSound(const uint8_t* bytes, size_t size) {
    constexpr size_t kParameters = 5;
    if (size < kParameters) return;
    const int32_t format = bytes[0] % 2 == 0 ? kBufferU8 : kBufferS16;
    const int32_t rate = bytes[1] * 200;
    const int32_t offset = bytes[2] - 8;
    const int32_t length = bytes[3] * 4;
    const int32_t channels = bytes[4] % 4;
    const int32_t buffer = fuzz::BufferOf(bytes + kParameters, size - kParameters);
    const int32_t sound = Audio_CreateBufferSound(buffer, format, rate, offset, length, channels);
    if (sound >= 0) Audio_FreeBufferSound(sound);
    const int32_t queue = Audio_CreatePlayQueue(format, rate, channels);
    if (queue >= 0) {
        Audio_QueueSound(queue, buffer, offset, length);
        Audio_FreePlayQueue(queue);
    }
    Audio_FreeRuntimeSounds();
    Buffer_FreeAll();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    // The audio library on a null device, so that buffers are made and take their samples as in a game.
    static const bool audio = [] {
        QBOpenAL_SetOutputMaker([]() -> ALCdevice_struct* { return new ALCdevice_null; });
        return QBOpenAL_Init(nullptr, nullptr);
    }();
    (void)audio;
    if (size == 0) return 0;
    fuzz::Prepare();
    const uint8_t* data = bytes + 1;
    const auto length = static_cast<int32_t>(size - 1);
    switch (bytes[0] % 3) {
        case 0:
            FreeLibraryBuffer(QBOpenAL_BufferFromWAV(data, length));
            break;
        case 1: {
            AudioSound sound;
            sound.fileName = "input.ogg";
            sound.ogg = true;
            sound.oggData = data;
            sound.oggDataLength = length;
            Ogg_PrepareSound(sound);
            FreeLibraryBuffer(DecompressOgg(sound));
            break;
        }
        default:
            BufferSound(data, size - 1);
            break;
    }
    return 0;
}
