// Sync groups: their capacity, the checks of a play in a group, and sounds of different lengths mixed in step with
// the group's timeline, each wrapping at its own length.

#include <gtest/gtest.h>

#include <algorithm>

#include "audio/al.h"
#include "audio/audio_engine.h"
#include "audio/ogg_audio.h"
#include "audio/ogg_decoder.h"
#include "audio/testing/engine_sounds.h"
#include "audio/testing/ogg_files.h"
#include "audio/testing/tone.h"
#include "core/resource_hold.h"
#include "core/testing/wait_until.h"

namespace ogg_sync_groups_test {

std::vector<int16_t> DecodedLeft(const std::vector<uint8_t>& ogg) {
    OggDecoder decoder;
    EXPECT_EQ(decoder.OpenMemory(ogg.data(), static_cast<int32_t>(ogg.size())), 0);
    std::vector<int16_t> left;
    int16_t block[2048];
    long got;
    while ((got = decoder.Read(reinterpret_cast<uint8_t*>(block), sizeof block)) > 0) {
        for (long i = 0; i < got / 2; i += 2) left.push_back(block[i]);
    }
    return left;
}

class OggSyncGroupsTest : public ::testing::Test {
protected:
    // Two looping Ogg sounds at the null device's rate (48000 Hz), of about 1 and 6 seconds, and a WAV sound.
    bool Load() {
        shorter = ThemeOgg("message-new-instant.oga");
        longer = ThemeOgg("alarm-clock-elapsed.oga");
        if (shorter.empty() || longer.empty()) return false;
        datafile::SoundInfo a = WavSound("snd_short", 0);
        a.kind = datafile::kSoundOgg;
        datafile::SoundInfo b = WavSound("snd_long", 1);
        b.kind = datafile::kSoundOgg;
        return engine.Load({a, b, WavSound("snd_wav", 2)}, {shorter, longer, ToneWav(440.0f, 22050, 100, 100)});
    }

    std::vector<uint8_t> shorter;
    std::vector<uint8_t> longer;
    EngineSounds engine;
};

TEST_F(OggSyncGroupsTest, AGroupTakesThirtyTwoSoundsOnAnEngineOf128Sources) {
    if (!Load()) GTEST_SKIP() << kOggMissing;
    const int32_t group = COggAudio::CreateSyncGroup(false);
    ASSERT_EQ(group, 0);
    for (int32_t i = 0; i < 32; ++i) EXPECT_EQ(Audio_PlayInSyncGroup(group, i % 2), i);
    testing::internal::CaptureStdout();
    EXPECT_EQ(Audio_PlayInSyncGroup(group, 0), 32);
    EXPECT_EQ(Audio_PlayInSyncGroup(group, 2), -1);
    EXPECT_EQ(Audio_PlayInSyncGroup(group, 9), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Too many sounds added to sync group, not adding this one.\n"
              "Error: cannot play uncompressed sounds in a sync group\n"
              "Error: no sound exists for soundid 9\n");
    EXPECT_EQ(COggAudio::GetSyncGroup(group)->added, 32);
    EXPECT_FALSE(COggAudio::IsSyncGroupPlaying(5));
    EXPECT_EQ(COggAudio::SyncGroupPosition(5), -1.0);
}

// Destroyed within a hold, as game code run in the middle of a built-in destroys it, a group is named by nothing at
// once while its record (with its thread) stays until the hold ends; the next group takes the id as its own.
TEST_F(OggSyncGroupsTest, DestroyedWithinAHoldTheGroupStaysUntilTheHoldEnds) {
    if (!Load()) GTEST_SKIP() << kOggMissing;
    const int32_t group = COggAudio::CreateSyncGroup(true);
    ASSERT_EQ(Audio_PlayInSyncGroup(group, 0), 0);
    SOggSyncGroup* record = COggAudio::GetSyncGroup(group);
    {
        ResourceHold hold;
        const HeldResource<SOggSyncGroup> held(group, record);
        COggAudio::DestroySyncGroup(group);
        EXPECT_EQ(COggAudio::GetSyncGroup(group), nullptr);
        EXPECT_FALSE(COggAudio::IsSyncGroupPlaying(group));
        EXPECT_EQ(record->added, 1);
        EXPECT_TRUE(record->loop);
        EXPECT_TRUE(record->thread.Running());
        EXPECT_EQ(COggAudio::CreateSyncGroup(false), group);
        EXPECT_EQ(held.Live(COggAudio::GetSyncGroup), nullptr);
        EXPECT_EQ(COggAudio::GetSyncGroup(group)->added, 0);
    }
    EXPECT_FALSE(Resource_RetiredWaiting());
    COggAudio::DestroySyncGroup(group);
}

TEST_F(OggSyncGroupsTest, LoopingSoundsOfDifferentLengthsStayAlignedWithTheTimeline) {
    if (!Load()) GTEST_SKIP() << kOggMissing;
    MixRecorder recorder;
    const int32_t group = COggAudio::CreateSyncGroup(true);
    ASSERT_EQ(Audio_PlayInSyncGroup(group, 0), 0);
    ASSERT_EQ(Audio_PlayInSyncGroup(group, 1), 1);
    COggAudio::PlaySyncGroup(group);
    EXPECT_TRUE(COggAudio::IsSyncGroupPlaying(group));
    const std::vector<int16_t> a = DecodedLeft(shorter);
    const std::vector<int16_t> b = DecodedLeft(longer);
    const size_t from = a.size() - 4000;  // a window across the shorter sound's wrap
    const size_t to = a.size() + 4000;
    // The test mixes in steps of 10 ms, less than a half of the group's mix, and only once the sync thread has
    // started the group and queued again every half the mix used up: the mix never runs dry (a restart after
    // running dry would put silence into it and break the match below), however late the thread is scheduled.
    const int32_t source = COggAudio::GetSyncGroup(group)->source;
    const auto refilled = [source] {
        int32_t state = AL_INITIAL, queued = 0, processed = 0;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
        alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
        return state == AL_PLAYING && queued == 2 && processed == 0;
    };
    for (int step = 0; step < 2000 && recorder.Left().size() < to + 20000; ++step) {
        ASSERT_TRUE(core_testing::WaitUntil(refilled)) << "step " << step;
        DrivenAudio::Advance(10000);
        engine.audio.Device().MixDue();
        Audio_Tick();
    }
    const std::vector<int16_t> mix = recorder.Left();
    ASSERT_GE(mix.size(), to + 20000);
    const auto first = std::find_if(mix.begin(), mix.end(), [](int16_t s) { return s != 0; });
    ASSERT_NE(first, mix.end());
    std::vector<double> expected;
    for (size_t t = from; t < to; ++t) {
        expected.push_back(std::clamp(a[t % a.size()] + b[t % b.size()], -32767, 32767));
    }
    // The output starts where the first sound does, give or take the silence both sounds may open with.
    double best = 1e9;
    const auto start = static_cast<size_t>(first - mix.begin());
    for (size_t lag = start >= 2000 ? start - 2000 : 0; lag <= start; ++lag) {
        double residual = 0, energy = 0;
        for (size_t i = 0; i < expected.size(); ++i) {
            const double m = mix[lag + from + i];
            residual += (m - expected[i]) * (m - expected[i]);
            energy += expected[i] * expected[i];
        }
        best = std::min(best, residual / energy);
    }
    EXPECT_LT(best, 0.01);
    COggAudio::StopSyncGroup(group);
    EXPECT_FALSE(COggAudio::IsSyncGroupPlaying(group));
}

TEST_F(OggSyncGroupsTest, ASoundsGainPastTheSampleRangeSaturatesItsSamplesBothWays) {
    if (!Load()) GTEST_SKIP() << kOggMissing;
    MixRecorder recorder;
    Audio_SetSoundGain(0, 1e10f, 0);  // every sample but 0 times the gain passes 32 bits
    const int32_t group = COggAudio::CreateSyncGroup(true);
    ASSERT_EQ(Audio_PlayInSyncGroup(group, 0), 0);
    COggAudio::PlaySyncGroup(group);
    const int32_t source = COggAudio::GetSyncGroup(group)->source;
    const auto refilled = [source] {
        int32_t state = AL_INITIAL, processed = 0;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
        return state == AL_PLAYING && processed == 0;
    };
    for (int step = 0; step < 2000 && recorder.Left().size() < 48000; ++step) {
        ASSERT_TRUE(core_testing::WaitUntil(refilled)) << "step " << step;
        DrivenAudio::Advance(10000);
        engine.audio.Device().MixDue();
        Audio_Tick();
    }
    const std::vector<int16_t> mix = recorder.Left();
    EXPECT_GE(*std::max_element(mix.begin(), mix.end()), 32766);
    EXPECT_LE(*std::min_element(mix.begin(), mix.end()), -32766);
    COggAudio::StopSyncGroup(group);
}

}  // namespace ogg_sync_groups_test
