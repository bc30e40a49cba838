// The SDL output path on SDL's dummy driver (the test programs select it): it opens, mixes a tone and stops.

#include <gtest/gtest.h>

#include <algorithm>

#include "audio/al.h"
#include "audio/al_objects.h"
#include "audio/alc.h"
#include "audio/sdl/sdl_output_device.h"
#include "audio/testing/tone.h"
#include "core/testing/wait_until.h"

namespace sdl_output_test {

// The recorded mix from the first sound on.
std::vector<int16_t> ToneFrom(const std::vector<int16_t>& mix) {
    const auto first = std::find_if(mix.begin(), mix.end(), [](int16_t sample) { return sample != 0; });
    return {first, mix.end()};
}

TEST(SdlOutputTest, OpensMixesAToneAndStopsWithoutError) {
    ASSERT_TRUE(QBOpenAL_Init(nullptr, nullptr));
    MixRecorder recorder;
    ALCdevice_struct* device = alcGetContextsDevice(alcGetCurrentContext());
    ASSERT_NE(dynamic_cast<ALCdevice_sdl*>(device), nullptr);
    EXPECT_EQ(device->format, AL_FORMAT_STEREO16);

    const std::vector<uint8_t> wav = ToneWav(1000.0f, 48000, 48000, 16000);
    const int32_t buffer = QBOpenAL_BufferFromWAV(wav.data(), static_cast<int32_t>(wav.size()));
    int32_t source = 0;
    alGenSources(1, &source);
    alSourcei(source, AL_BUFFER, buffer);
    alSourcei(source, AL_LOOPING, 1);
    alSourcef(source, AL_GAIN, 0.5f);
    alSourcePlay(source);
    // The device's thread mixes in its own time, silence until the play reaches it (on a busy machine that can be
    // many blocks); wait until it has mixed a little of the tone.
    std::vector<int16_t> left;
    core_testing::WaitUntil([&] {
        left = ToneFrom(recorder.Left());
        return left.size() >= 4800;
    });
    alSourceStop(source);
    EXPECT_TRUE(QBOpenAL_Shutdown());
    EXPECT_EQ(alGetError(), AL_NO_ERROR);

    ASSERT_GE(left.size(), 4800u);
    EXPECT_GT(MixRecorder::ZeroCrossings(left), 0);
    EXPECT_LE(MixRecorder::Peak(left), 16000 * 0.5 * 0.70710678 + 2);
    EXPECT_GT(MixRecorder::Peak(left), 16000 * 0.5 * 0.70710678 - 100);
}

}  // namespace sdl_output_test
