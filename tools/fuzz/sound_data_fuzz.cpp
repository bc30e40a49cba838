// Sound data: the first byte picks the reader (a WAV image, Ogg data probed and decoded whole, PCM bytes of a
// script buffer made a buffer sound and queued, or an Ogg file streamed from the game folder), the rest is the
// data. For a buffer sound the next five bytes give its format, rate, offset, length and channels.
#include <algorithm>
#include <string>

#include "audio/al.h"
#include "audio/alc.h"
#include "audio/audio_buffer_sounds.h"
#include "audio/audio_engine.h"
#include "audio/ogg_decode.h"
#include "audio/ogg_decoder.h"
#include "fuzz_buffer.h"
#include "full_unwind.h"
#include "fuzz_support.h"
#include "null_audio.h"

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

// A streamed sound's file as its stream reads it: probed, decoded from the start, sought back by time and by
// sample as a loop and a track position do, decoded again. At most a few blocks each time: a stream is read as it
// plays, never whole.
void StreamedFile(const uint8_t* bytes, size_t size) {
    fuzz::PutFile(fuzz::Sandbox().GameFolder() + "input.ogg", bytes, size);
    AudioSound sound;
    sound.fileName = "input.ogg";
    sound.streamed = sound.ogg = true;
    Ogg_PrepareSound(sound);
    OggDecoder decoder;
    std::string message;
    if (Ogg_OpenSound(decoder, sound, &message) != 0) return;
    uint8_t block[4096];
    const auto decode = [&] {
        for (int i = 0; i < 8 && decoder.Read(block, sizeof block) > 0; ++i) {
        }
    };
    decode();
    decoder.TimeSeek(static_cast<int64_t>(std::clamp(sound.length, 0.0f, 1.0e6f) * 500.0f));  // to the middle
    decode();
    decoder.PcmSeek(0);
    decode();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size == 0 || !fuzz::NullAudio()) return 0;
    fuzz::Prepare();
    const uint8_t* data = bytes + 1;
    const auto length = static_cast<int32_t>(size - 1);
    switch (bytes[0] % 4) {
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
        case 2:
            BufferSound(data, size - 1);
            break;
        default:
            StreamedFile(data, size - 1);
            break;
    }
    return 0;
}
