// End to end on the null device: a tone played through the library comes out of the mix at its frequency and
// level.

#include <gtest/gtest.h>

#include "audio/testing/driven_audio.h"
#include "audio/testing/tone.h"

namespace null_device_test {

TEST(NullDeviceTest, TheMixHoldsAPlayedToneAtItsFrequencyAndLevel) {
    DrivenAudio audio;
    MixRecorder recorder;
    // Half a second of 1 kHz at 22050 Hz: resampled to the device's 48000 Hz.
    const std::vector<uint8_t> wav = ToneWav(1000.0f, 22050, 11025, 20000);
    const int32_t buffer = QBOpenAL_BufferFromWAV(wav.data(), static_cast<int32_t>(wav.size()));
    ASSERT_NE(buffer, 0);
    const int32_t source = audio.PlayingSource(buffer);
    alSourcef(source, AL_GAIN, 0.5f);
    for (int i = 0; i < 6; ++i) {  // 600 ms: the tone and then silence
        DrivenAudio::Advance(100000);
        audio.Device().MixDue();
    }
    const std::vector<int16_t> left = recorder.Left();
    ASSERT_EQ(left.size(), 18u * 1600u);
    const std::vector<int16_t> tone(left.begin(), left.begin() + 24000);  // the first half second
    // 1000 cycles a second cross zero twice each: 1000 crossings in half a second, give or take the ends.
    EXPECT_NEAR(MixRecorder::ZeroCrossings(tone), 1000, 2);
    // A source at the listener is heard ambient: gain 0.5 times 1/sqrt(2) on each of the two outputs.
    EXPECT_NEAR(MixRecorder::Peak(tone), 20000 * 0.5 * 0.70710678, 150);
    const std::vector<int16_t> after(left.begin() + 24100, left.end());
    EXPECT_EQ(MixRecorder::Peak(after), 0);
    int32_t state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_STOPPED);
}

}  // namespace null_device_test
