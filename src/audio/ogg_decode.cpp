/*
 * Turns a sound's Ogg data into numbers and samples the engine can use. Ogg_OpenSound picks the
 * source, memory or file, and words the error for its callers. Ogg_PrepareSound probes the sound
 * through it and stores length, rate, channels and total. DecompressOgg sizes its memory from that
 * stored total, so a sound must be probed before it is decoded; one without a length is turned
 * away.
 */
#include "audio/ogg_decode.h"

#include <algorithm>
#include <cstdio>
#include <cstdint>

#include "audio/al.h"
#include "core/console.h"
#include "core/memory_manager.h"
#include "files/load_save.h"

int Ogg_OpenSound(OggDecoder& decoder, const AudioSound& sound, std::string* message) {
    char text[2048];
    if (!sound.streamed) {
        const int result = decoder.OpenMemory(sound.oggData, sound.oggDataLength);
        if (result != 0) std::snprintf(text, sizeof text, "ov_open_callbacks error %d\n", result);
        if (result != 0) *message = text;
        return result;
    }
    const int result = decoder.OpenFile(sound.streamPath.c_str());
    if (result == kOggNoFile) std::snprintf(text, sizeof text, "Could not open Ogg file %s\n", sound.streamPath.c_str());
    else if (result != 0) std::snprintf(text, sizeof text, "ov_open error %d\n", result);
    if (result != 0) *message = text;
    return result;
}

void Ogg_PrepareSound(AudioSound& sound) {
    if (sound.streamed && sound.streamPath.empty()) {
        char path[1024];
        LoadSave_ResolveReadPath(path, sizeof path, sound.fileName.c_str());
        if (LoadSave_FileExists(sound.fileName.c_str())) sound.streamPath = path;
        if (sound.streamPath.empty()) {
            debugOutputConsole.Output("can't find file for %s at %s\n", sound.fileName.c_str(), path);
            return;
        }
    }
    // A streamed sound without a path has already returned, so this turns away only a memory sound
    // that has no data to probe.
    if (!sound.streamed && sound.oggData == nullptr) return;
    OggDecoder decoder;
    std::string message;
    if (Ogg_OpenSound(decoder, sound, &message) != 0) {
        // Data in memory that does not decode is reported when it is played or decoded.
        if (sound.streamed) debugOutputConsole.Output("%s", message.c_str());
        // The sound's fields keep what they held before the failed probe.
        return;
    }
    const int64_t total = decoder.TotalSamples();
    sound.sampleRate = decoder.Rate();
    sound.channels = decoder.Channels();
    // The division is done in double, then narrowed: 88200 samples at 44100 Hz give 2.0 seconds.
    // An unknown total or a rate of 0 gives length 0, which DecompressOgg refuses.
    sound.length = total == kOggInvalidArgument || sound.sampleRate <= 0
                       ? 0.0f
                       : static_cast<float>(static_cast<double>(total) / sound.sampleRate);
    sound.totalSamples = total;
}

int32_t DecompressOgg(AudioSound& sound) {
    if (sound.oggData == nullptr || sound.length == 0.0f) return 0;
    debugOutputConsole.Output("Decoding ogg %s ...\n", sound.fileName.c_str());
    OggDecoder decoder;
    if (const int error = decoder.OpenMemory(sound.oggData, sound.oggDataLength)) {
        debugOutputConsole.Output("Error %d opening ogg stream for %s\n", error, sound.fileName.c_str());
        return 0;
    }
    const int32_t channels = decoder.Channels();
    const int32_t format = channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    // A sample here spans all channels, at two bytes for each: 44100 samples take 88200 bytes in
    // mono and 176400 in stereo.
    const int64_t size = sound.totalSamples * (channels == 1 ? 2 : 4);
    // The library counts bytes in 32 bits: a sound past that cannot become one buffer.
    uint8_t* memory = size > 0 && size <= INT32_MAX
                          ? static_cast<uint8_t*>(MemAlloc(static_cast<uint32_t>(size), false))
                          : nullptr;
    if (memory == nullptr) {
        debugOutputConsole.Output("ERROR: failed to allocate buffer of %d bytes for sound %s\n",
                                  static_cast<int32_t>(size), sound.fileName.c_str());
        return 0;
    }
    int64_t done = 0;
    // A read may give fewer bytes than asked for, so the loop goes on from done until the expected
    // size is reached. The end of the stream (0) and an error (negative) both leave it early.
    while (done < size) {
        const int64_t want = std::min<int64_t>(size - done, 65536);
        const long got = decoder.Read(memory + done, static_cast<int32_t>(want));
        if (got < 0) debugOutputConsole.Output("ov_read error: %d\n", static_cast<int32_t>(got));
        if (got <= 0) break;
        done += got;
    }
    // A short decode is reported but not refused: the done bytes that were decoded still become
    // the buffer.
    if (done != size) {
        debugOutputConsole.Output("Ogg unexpected decompressed size: %d (expected: %d)\n", static_cast<int32_t>(done),
                                  static_cast<int32_t>(size));
    }
    int32_t buffer = 0;
    alGenBuffers(1, &buffer);
    if (buffer == 0) {
        // No library buffer (no audio context): nothing could take the samples.
        MemoryManager::Free(memory);
        return 0;
    }
    alBufferData(buffer, format, memory, static_cast<int32_t>(done), decoder.Rate());
    if (Audio_CheckError("DecompressOgg: alBufferData") != AL_NO_ERROR) {
        // The library did not take the samples: a buffer without them would play nothing and keep the memory.
        alDeleteBuffers(1, &buffer);
        MemoryManager::Free(memory);
        return 0;
    }
    // From here the buffer owns the memory. This comes after the error check because the failing
    // paths above free the memory themselves.
    alBufferOwnData(buffer);
    return buffer;
}
