// The audio library started on a null device that the test drives with its own clock: nothing mixes unless the
// test advances the clock and asks the device to mix, or calls the mixer itself.
#pragma once

#include <cstdint>
#include <vector>

#include "audio/al.h"
#include "audio/al_objects.h"
#include "audio/null/null_device.h"

class DrivenAudio {
public:
    // The device plays in format (its layout and channel count follow from it).
    explicit DrivenAudio(int32_t format = AL_FORMAT_STEREO16);
    DrivenAudio(const DrivenAudio&) = delete;
    DrivenAudio& operator=(const DrivenAudio&) = delete;
    ~DrivenAudio();

    ALCdevice_null& Device();
    SALContext& Context();
    SALSource& Source(int32_t id);

    static int64_t Now() { return s_now; }
    static void Advance(int64_t micros) { s_now += micros; }

    // A buffer over samples kept by this object; the buffer id.
    int32_t Buffer(int32_t format, std::vector<int16_t> samples, int32_t frequency);
    int32_t BufferBytes(int32_t format, std::vector<uint8_t> bytes, int32_t frequency);
    // A source playing buffer (already started); the source id.
    int32_t PlayingSource(int32_t buffer);

    // frames frames mixed directly into a buffer of the device's samples.
    std::vector<int16_t> Mix16(int32_t frames);
    std::vector<float> MixFloat(int32_t frames);

private:
    static ALCdevice_struct* MakeDevice();

    static int64_t s_now;
    static int32_t s_format;
    std::vector<std::vector<uint8_t>> m_samples;
};
