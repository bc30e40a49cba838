// The mixer on a driven null device: resampling, looping, queues, channel maps, gain ramps, clipping, start
// offsets and the advance of positions.

#include "audio/mixer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "audio/alc.h"
#include "audio/testing/driven_audio.h"

namespace mixer_test {

// Left channel of an interleaved stereo mix.
std::vector<int16_t> Left(const std::vector<int16_t>& mix) {
    // Takes every second sample, so it holds for two-channel mixes only.
    std::vector<int16_t> left;
    for (size_t i = 0; i < mix.size(); i += 2) left.push_back(mix[i]);
    return left;
}

// A source that sends its samples unpanned at gain 1 to every output.
int32_t DirectSource(int32_t buffer) {
    int32_t id = 0;
    alGenSources(1, &id);
    alSourcei(id, AL_DIRECT_OUTPUT, 1);
    alSourcei(id, AL_BUFFER, buffer);
    return id;
}

// Both buffers hold a ramp rising 256 a frame on the 16-bit scale. Pitch 2 reads every second
// frame (0, 512, 1024), while pitch 0.5 also lands halfway between frames, where interpolation
// gives 128 and 384.
TEST(MixerTest, PitchSetsTheFramesPerOutputFrameInEverySampleFormat) {
    struct Case {
        const char* what;
        float pitch;
        std::vector<int16_t> expected;
    };
    const Case cases[] = {
        {"pitch 2", 2.0f, {0, 512, 1024, 1536, 2048}},
        {"pitch 0.5", 0.5f, {0, 128, 256, 384, 512}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrivenAudio audio;
        std::vector<int16_t> ramp16;
        std::vector<uint8_t> ramp8;
        // Sixteen frames are enough: five outputs at pitch 2 reach frame 8, and interpolation
        // looks at frame 9.
        for (int i = 0; i < 16; ++i) {
            ramp16.push_back(static_cast<int16_t>(i * 256));
            // Byte 129 reads as 1/128, which is 256 on the 16-bit scale, so one expected list
            // serves both formats.
            ramp8.push_back(static_cast<uint8_t>(128 + i));  // (byte - 128) / 128: the same values
        }
        for (const int32_t buffer : {audio.Buffer(AL_FORMAT_MONO16, ramp16, 48000),
                                     audio.BufferBytes(AL_FORMAT_MONO8, ramp8, 48000)}) {
            const int32_t source = DirectSource(buffer);
            alSourcef(source, AL_PITCH, c.pitch);
            alSourcePlay(source);
            EXPECT_EQ(Left(audio.Mix16(5)), c.expected);
            // Without the stop, the next buffer's mix would have this source added to it.
            alSourceStop(source);
        }
    }
}

TEST(MixerTest, ALoopingSourceWrapsAndInterpolatesItsLastFrameWithItsFirst) {
    DrivenAudio audio;
    const int32_t source = DirectSource(audio.Buffer(AL_FORMAT_MONO16, {0, 1000, 2000, 3000}, 48000));
    alSourcei(source, AL_LOOPING, 1);
    alSourcef(source, AL_PITCH, 0.5f);
    alSourcePlay(source);
    // The eighth output stands at frame 3.5, halfway between the last frame (3000) and the first
    // (0), hence 1500. The ninth is frame 0 again.
    EXPECT_EQ(Left(audio.Mix16(10)), (std::vector<int16_t>{0, 500, 1000, 1500, 2000, 2500, 3000, 1500, 0, 500}));
    ALu_AdvanceSources(&audio.Device(), 10);
    // Ten outputs at half a frame each make 5 frames, one past the end of 4. The mix before did
    // not move the position itself.
    EXPECT_EQ(audio.Source(source).playPosition, 1u);
    EXPECT_EQ(audio.Source(source).state, AL_PLAYING);
}

TEST(MixerTest, AQueuedSourceCrossesIntoTheNextBufferWithinOneChunk) {
    DrivenAudio audio;
    // The hundreds digit of a sample tells which buffer it came from, and the last digit which
    // frame.
    const int32_t buffers[] = {audio.Buffer(AL_FORMAT_MONO16, {100, 101, 102, 103}, 48000),
                               audio.Buffer(AL_FORMAT_MONO16, {200, 201, 202, 203}, 48000)};
    int32_t source = 0;
    alGenSources(1, &source);
    alSourcei(source, AL_DIRECT_OUTPUT, 1);
    alSourceQueueBuffers(source, 2, buffers);
    alSourcePlay(source);
    // At pitch 1 the fifth output falls on the first frame of the second buffer, with no gap or
    // repeated frame at the seam.
    EXPECT_EQ(Left(audio.Mix16(8)), (std::vector<int16_t>{100, 101, 102, 103, 200, 201, 202, 203}));
    // Four of the six frames finish the first buffer and two go into the second, hence one
    // processed buffer and position 2.
    ALu_AdvanceSources(&audio.Device(), 6);
    int32_t processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    EXPECT_EQ(processed, 1);
    EXPECT_EQ(audio.Source(source).playPosition, 2u);

    ALu_AdvanceSources(&audio.Device(), 6);  // runs out: stopped, no buffer left, everything processed
    int32_t state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    EXPECT_EQ(state, AL_STOPPED);
    EXPECT_EQ(processed, 2);
    // Unlike a single buffer, a finished queue leaves no current buffer on the source.
    EXPECT_EQ(audio.Source(source).currentBuffer, nullptr);
}

TEST(MixerTest, ASingleBufferSourceStopsAtItsEndAndKeepsItsBuffer) {
    DrivenAudio audio;
    const int32_t source = DirectSource(audio.Buffer(AL_FORMAT_MONO16, {500, 500, 500}, 48000));
    alSourcePlay(source);
    // The source gives out after three frames; the last two are the zeros the sum was cleared to.
    EXPECT_EQ(Left(audio.Mix16(5)), (std::vector<int16_t>{500, 500, 500, 0, 0}));
    ALu_AdvanceSources(&audio.Device(), 5);
    EXPECT_EQ(audio.Source(source).state, AL_STOPPED);
    EXPECT_EQ(audio.Source(source).playPosition, 0u);
    // The buffer stays attached, so the source can be played again without setting it anew.
    EXPECT_NE(audio.Source(source).currentBuffer, nullptr);
}

// Two sources at 0.75 sum to 1.5, or 49152 on the 16-bit scale. The 16-bit device holds that at
// its limits, while the float device receives 1.5 itself.
TEST(MixerTest, SixteenBitOutputClipsAndFloatOutputDoesNot) {
    for (const int32_t format : {AL_FORMAT_STEREO16, AL_FORMAT_STEREO_FLOAT32}) {
        SCOPED_TRACE(format);
        DrivenAudio audio(format);
        const int32_t loud = audio.Buffer(AL_FORMAT_MONO16, {24576, -24576}, 48000);  // 0.75 and -0.75
        alSourcePlay(DirectSource(loud));
        alSourcePlay(DirectSource(loud));
        if (format == AL_FORMAT_STEREO16) {
            EXPECT_EQ(Left(audio.Mix16(2)), (std::vector<int16_t>{32767, -32768}));
        } else {
            const std::vector<float> mix = audio.MixFloat(2);
            EXPECT_FLOAT_EQ(mix[0], 1.5f);
            // Index 2 is the left sample of the second frame, as the mix is interleaved stereo.
            EXPECT_FLOAT_EQ(mix[2], -1.5f);
        }
    }
}

// The sums of the two sources are 0.5, plus infinity, minus infinity and two NaNs. The fourth
// frame is a NaN although its own sample is finite, because the following NaN times a weight of 0
// is still a NaN.
TEST(MixerTest, OutputSamplesPastTheFloatRangeClipAndThoseOfNoNumberAreSilent) {
    // Two sources of float samples: their sum of 3e38 twice passes the float range, and a NaN spreads to the frame
    // before it through the interpolation.
    const std::vector<float> samples = {0.25f, 3e38f, -3e38f, -3e38f, std::numeric_limits<float>::quiet_NaN()};
    struct Case {
        int32_t format;
        std::vector<float> expected;  // the left channel, on the 16-bit scale for a 16-bit device
    };
    const Case cases[] = {
        {AL_FORMAT_STEREO16, {16384.0f, 32767.0f, -32768.0f, 0.0f, 0.0f}},
        {AL_FORMAT_STEREO_FLOAT32, {0.5f, 1.0f, -1.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        DrivenAudio audio(c.format);
        std::vector<uint8_t> bytes(samples.size() * sizeof(float));
        // The buffer takes raw bytes, so the floats are copied over bit for bit, the NaN included.
        std::memcpy(bytes.data(), samples.data(), bytes.size());
        const int32_t buffer = audio.BufferBytes(AL_FORMAT_MONO_FLOAT32, bytes, 48000);
        alSourcePlay(DirectSource(buffer));
        alSourcePlay(DirectSource(buffer));
        std::vector<float> left;
        if (c.format == AL_FORMAT_STEREO16) {
            for (const int16_t sample : Left(audio.Mix16(5))) left.push_back(sample);
        } else {
            const std::vector<float> mix = audio.MixFloat(5);
            for (size_t i = 0; i < mix.size(); i += 2) left.push_back(mix[i]);
        }
        EXPECT_EQ(left, c.expected);
    }
}

TEST(MixerTest, AStereoSourceOnSixOutputsFollowsTheChannelMap) {
    DrivenAudio audio(AL_FORMAT_51CHN16);
    ASSERT_EQ(audio.Device().outputChannels, 6);
    const int32_t stereo = audio.Buffer(AL_FORMAT_STEREO16, {8192, 16384}, 48000);  // left 0.25, right 0.5
    alSourcePlay(DirectSource(stereo));
    const std::vector<int16_t> mix = audio.Mix16(1);
    // Outputs 0 and 4 carry the left, 1 and 5 the right. Outputs 2 and 3 get half of each side:
    // 0.125 + 0.25 = 0.375, which is 12288.
    EXPECT_EQ(mix, (std::vector<int16_t>{8192, 16384, 12288, 12288, 8192, 16384}));

    EXPECT_EQ(ALu_ChannelMapGain(6, 0, 0), 1.0f);
    EXPECT_EQ(ALu_ChannelMapGain(6, 0, 4), 1.0f);
    EXPECT_EQ(ALu_ChannelMapGain(6, 0, 2), 0.5f);
    EXPECT_EQ(ALu_ChannelMapGain(6, 0, 3), 0.5f);
    EXPECT_EQ(ALu_ChannelMapGain(6, 0, 1), 0.0f);
    // With eight outputs the right side feeds 1, 5 and 7.
    EXPECT_EQ(ALu_ChannelMapGain(8, 1, 7), 1.0f);
    EXPECT_EQ(ALu_ChannelMapGain(4, 1, 3), 1.0f);
    EXPECT_EQ(ALu_ChannelMapGain(1, 1, 0), 0.5f);
    // Five outputs have no map, so every weight is 0.
    EXPECT_EQ(ALu_ChannelMapGain(5, 0, 0), 0.0f);
}

TEST(MixerTest, AGainChangeGlidesOverTheNextChunkFromThePreviousGains) {
    DrivenAudio audio;
    // The samples are all 0.5 and the source loops, so any change in the output comes from the
    // gain alone.
    const int32_t source = DirectSource(audio.Buffer(AL_FORMAT_MONO16, std::vector<int16_t>(64, 16384), 48000));
    alSourcei(source, AL_LOOPING, 1);
    alSourcePlay(source);
    EXPECT_EQ(Left(audio.Mix16(4)), (std::vector<int16_t>{16384, 16384, 16384, 16384}));  // restarted: at once
    alSourcef(source, AL_GAIN, 0.5f);
    // The gain falls by 0.5 / 4 = 0.125 a frame: 1, 0.875, 0.75, 0.625, each times 16384.
    EXPECT_EQ(Left(audio.Mix16(4)), (std::vector<int16_t>{16384, 14336, 12288, 10240}));  // 1 down toward 0.5
    // The stored gains are now the target, so this chunk is steady at 0.5 from its first frame.
    EXPECT_EQ(Left(audio.Mix16(2)), (std::vector<int16_t>{8192, 8192}));
}

TEST(MixerTest, ASourceStartedBetweenMixesBeginsAtTheFrameOfItsStartByTheDeviceRate) {
    DrivenAudio audio;
    // A start offset needs an earlier mix to be measured from; without one the source would begin
    // at frame 0 of the chunk.
    audio.Mix16(16);  // sets the last-mix time to the clock's now
    // The buffer's rate differs from the device's on purpose: 10 ms would be 220 frames at 22050
    // Hz but is 480 at 48000 Hz.
    const int32_t buffer = audio.Buffer(AL_FORMAT_MONO16, std::vector<int16_t>(4000, 1000), 22050);
    QBOpenAL_SetAudioTickTime(DrivenAudio::Now() + 10000);  // 10 ms after the last mix: 480 device frames
    const int32_t source = DirectSource(buffer);
    alSourcePlay(source);
    const std::vector<int16_t> left = Left(audio.Mix16(1600));
    // The last silent frame and the first sounding one pin the offset to the exact frame.
    EXPECT_EQ(left[479], 0);
    EXPECT_EQ(left[480], 1000);
    // 1600 - 480 = 1120, the part of the chunk the source was mixed for.
    EXPECT_EQ(audio.Source(source).framesMixed, 1120);
    ALu_AdvanceSources(&audio.Device(), 1600);
    // 1120 output frames at 22050 / 48000 of a frame each.
    EXPECT_EQ(audio.Source(source).playPosition, (1120u * static_cast<uint32_t>(22050.0f / 48000.0f * 16384.0f)) >> 14);

    QBOpenAL_SetAudioTickTime(DrivenAudio::Now() + 100000);  // more than a chunk later: from frame 0
    alSourcePlay(source);
    // The delay of 4800 device frames lies beyond this chunk of 4, so no offset applies and the
    // first sample sounds.
    EXPECT_EQ(Left(audio.Mix16(4))[0], 1000);
}

TEST(MixerTest, TheAdvanceAtAHighPitchDoesNotOverflow) {
    DrivenAudio audio;
    const int32_t source =
        DirectSource(audio.Buffer(AL_FORMAT_MONO16, std::vector<int16_t>(1000000, 0), 48000));
    alSourcei(source, AL_LOOPING, 1);
    // The step is 1000 × 16384 = 16384000. Times 1600 frames that is about 26.2 billion, far past
    // the 4.29 billion that 32 bits hold.
    alSourcef(source, AL_PITCH, 1000.0f);
    alSourcePlay(source);
    ALu_AdvanceSources(&audio.Device(), 1600);  // 1.6 million frames: once round the loop and 600000 on
    EXPECT_EQ(audio.Source(source).playPosition, 600000u);
}

TEST(MixerTest, AnUnheardSourceIsSilentButStillAdvances) {
    DrivenAudio audio;
    const int32_t source = DirectSource(audio.Buffer(AL_FORMAT_MONO16, std::vector<int16_t>(64, 9000), 48000));
    alSourcePlay(source);
    // The mask shares no bit with the device's, so the mix leaves the source out although it is
    // playing.
    alSourceListenerMask(source, 2);
    EXPECT_EQ(Left(audio.Mix16(4)), (std::vector<int16_t>{0, 0, 0, 0}));
    ALu_AdvanceSources(&audio.Device(), 4);
    // The source keeps its place in time, so it would be heard from frame 4 on if its mask matched
    // later.
    EXPECT_EQ(audio.Source(source).playPosition, 4u);
}

TEST(MixerTest, DoubleSamplesAreReportedAndSilent) {
    DrivenAudio audio;
    // Double samples have 8 bytes, for which there is no reader. The 64 bytes make 8 frames, so an
    // advance of 4 stays inside the buffer.
    const int32_t source = DirectSource(audio.BufferBytes(AL_FORMAT_MONO_DOUBLE, std::vector<uint8_t>(64, 0x3F), 48000));
    alSourcePlay(source);
    // The mixer's report goes to standard output through the debug console, and is compared word
    // for word below.
    testing::internal::CaptureStdout();
    EXPECT_EQ(Left(audio.Mix16(4)), (std::vector<int16_t>{0, 0, 0, 0}));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "no mixing function for 1 source channels 8 source bytes\n");
    ALu_AdvanceSources(&audio.Device(), 4);
    // The missing mixing function silences the source but does not hold it up.
    EXPECT_EQ(audio.Source(source).playPosition, 4u);
}

// Both sources share one buffer of 4 frames and are placed far beyond it after they start, so the
// mix must settle the position before it reads a sample.
TEST(MixerTest, APositionBeyondTheBufferEndsOrWrapsWithoutReadingPastIt) {
    DrivenAudio audio;
    const int32_t buffer = audio.Buffer(AL_FORMAT_MONO16, {1, 2, 3, 4}, 48000);
    const int32_t once = DirectSource(buffer);
    const int32_t looping = DirectSource(buffer);
    alSourcei(looping, AL_LOOPING, 1);
    alSourcePlay(once);
    alSourcePlay(looping);
    alSourcef(once, AL_SAMPLE_OFFSET, 1000.0f);
    alSourcef(looping, AL_SAMPLE_OFFSET, 1001.0f);  // 1001 mod 4: frame 1
    // Only the looping source sounds, with frames 1 and 2. The other adds nothing, since its
    // position is past the end and no buffer follows.
    EXPECT_EQ(Left(audio.Mix16(2)), (std::vector<int16_t>{2, 3}));
    ALu_AdvanceSources(&audio.Device(), 2);
    // The mix alone does not stop the finished source; the advance does, on finding its position
    // past the end.
    EXPECT_EQ(audio.Source(once).state, AL_STOPPED);
}

}  // namespace mixer_test
