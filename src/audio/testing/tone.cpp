/*
 * Builds a sine tone as a RIFF WAVE image in memory and records what the output devices mix, so
 * that a test can measure the sound that comes out. ToneWav writes its image through small helpers
 * that put the low byte first. The recorder's tap captures nothing, so its samples are static and
 * shared; the tap and the reader take the same lock. Creating a recorder empties that store, so
 * two must not live at once.
 */
#include "audio/testing/tone.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "audio/al.h"
#include "audio/device.h"

namespace {

void Put32(std::vector<uint8_t>& out, uint32_t n) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(n >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t n) {
    out.push_back(static_cast<uint8_t>(n));
    out.push_back(static_cast<uint8_t>(n >> 8));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

std::vector<uint8_t> ToneWav(float frequency, int32_t rate, int32_t frames, int16_t amplitude) {
    std::vector<uint8_t> image;
    const auto dataBytes = static_cast<uint32_t>(frames * 2);
    PutTag(image, "RIFF");
    // The 36 bytes are "WAVE" (4), the format chunk (8 + 16) and the data chunk's header (8): 100
    // frames give 200 data bytes and a size of 236.
    Put32(image, 36 + dataBytes);
    PutTag(image, "WAVE");
    PutTag(image, "fmt ");
    Put32(image, 16);
    Put16(image, 1);
    Put16(image, 1);
    Put32(image, static_cast<uint32_t>(rate));
    Put32(image, static_cast<uint32_t>(rate * 2));
    Put16(image, 2);
    Put16(image, 16);
    PutTag(image, "data");
    Put32(image, dataBytes);
    for (int32_t i = 0; i < frames; ++i) {
        const double phase = 2.0 * M_PI * frequency * i / rate;
        Put16(image, static_cast<uint16_t>(static_cast<int16_t>(std::lround(amplitude * std::sin(phase)))));
    }
    return image;
}

std::mutex MixRecorder::s_lock;
std::vector<int16_t> MixRecorder::s_left;

MixRecorder::MixRecorder() {
    {
        std::lock_guard<std::mutex> hold(s_lock);
        s_left.clear();
    }
    ALCdevice_struct::SetMixTap([](const ALCdevice_struct& device, const void* buffer, int32_t frames) {
        if (device.format != AL_FORMAT_STEREO16) return;
        std::lock_guard<std::mutex> hold(s_lock);
        const auto* samples = static_cast<const int16_t*>(buffer);
        // Stereo samples are interleaved, so the first channel sits at the even indices.
        for (int32_t i = 0; i < frames; ++i) s_left.push_back(samples[2 * i]);
    });
}

MixRecorder::~MixRecorder() { ALCdevice_struct::SetMixTap(nullptr); }

std::vector<int16_t> MixRecorder::Left() {
    std::lock_guard<std::mutex> hold(s_lock);
    return s_left;
}

int32_t MixRecorder::ZeroCrossings(const std::vector<int16_t>& samples) {
    int32_t crossings = 0;
    for (size_t i = 1; i < samples.size(); ++i) {
        // Zero counts as positive: 5, 0, -3 is one crossing.
        if ((samples[i - 1] < 0) != (samples[i] < 0)) ++crossings;
    }
    return crossings;
}

int32_t MixRecorder::Peak(const std::vector<int16_t>& samples) {
    int32_t peak = 0;
    // Widened before abs, since 32768 does not fit the sample type.
    for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int32_t>(s)));
    return peak;
}
