// The Ogg layer: sounds of Ogg data played on the stream threads, which decode into two alternating buffers per
// source; sounds decoded whole at load; which group and slot serve a source, and sources no slot serves.

#include "audio/ogg_audio.h"

#include <gtest/gtest.h>

#include "audio/al.h"
#include "audio/audio_engine.h"
#include "audio/audio_engine_state.h"
#include "audio/testing/engine_sounds.h"
#include "audio/testing/ogg_files.h"
#include "audio/testing/tone.h"
#include "core/testing/wait_until.h"

namespace ogg_audio_test {

class OggAudioTest : public ::testing::Test {
protected:
    // Sound 0 plays through the Ogg layer, sound 1 is decoded whole at load; false when the file is missing.
    bool Load() {
        bytes = ThemeOgg("bell.oga");
        if (bytes.empty()) return false;
        datafile::SoundInfo streamed = WavSound("snd_bell", 0);
        streamed.kind = datafile::kSoundOgg;
        datafile::SoundInfo decoded = WavSound("snd_bell_decoded", 0);
        decoded.kind = datafile::kSoundDecodeOnLoad;
        testing::internal::CaptureStdout();
        const bool loaded = engine.Load({streamed, decoded}, {bytes});
        testing::internal::GetCapturedStdout();
        return loaded;
    }
    // Plays sound 0 (looping or not) and waits until its stream thread has queued the first buffers: before that the
    // source has nothing to play, and a mix would pass over the sound's start however long the thread is late.
    AudioVoice* PlayStreamed(bool loop) {
        AudioVoice* voice = Audio_FindVoice(Audio_PlaySimpleSound(0, 1.0, loop ? 1 : 0));
        if (voice == nullptr) return nullptr;
        const int32_t source = AudioEngine().sources.at(static_cast<size_t>(voice->sourceIndex));
        const bool started = core_testing::WaitUntil([source] {
            int32_t queued = 0;
            alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
            return queued > 0;
        });
        return started ? voice : nullptr;
    }
    // Mixes and ticks 20 ms at a time until done() holds; false when it never does. Each step waits until the
    // voice's stream thread has taken up every buffer the mix used up, so the steps the sound takes do not depend
    // on how late the thread is scheduled.
    template <typename Done>
    bool MixUntil(const AudioVoice& voice, Done done) {
        const int32_t source = AudioEngine().sources.at(static_cast<size_t>(voice.sourceIndex));
        const auto caughtUp = [source] {
            int32_t processed = 0;
            alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
            return processed == 0;
        };
        for (int i = 0; i < 1000; ++i) {
            if (done()) return true;
            if (!core_testing::WaitUntil(caughtUp)) return false;
            DrivenAudio::Advance(20000);
            engine.audio.Device().MixDue();
            Audio_Tick();
        }
        return done();
    }
    std::vector<uint8_t> bytes;
    EngineSounds engine;
    MixRecorder recorder;
};

TEST_F(OggAudioTest, SoundsAreProbedAtLoadAndOnlyThoseDecodedOnLoadGetABuffer) {
    if (!Load()) GTEST_SKIP() << kOggMissing;
    const AudioSound& streamed = *Audio_GetSound(0);
    EXPECT_EQ(streamed.totalSamples, OggGranuleTotal(bytes));
    EXPECT_EQ(streamed.alBuffer, 0);
    EXPECT_GT(Audio_SoundLength(0), 0.0f);
    EXPECT_GT(Audio_GetSound(1)->alBuffer, 0);
}

TEST_F(OggAudioTest, ASourceIsServedByTheGroupOfItsRemainderAndTheSlotOfItsQuotient) {
    if (!Load()) GTEST_SKIP() << kOggMissing;
    EXPECT_EQ(COggAudio::FindChannel(5), nullptr);  // the group has not started yet
    EXPECT_EQ(COggAudio::PlaySound(5, Audio_GetSound(0), false, 0.0f, 1), 1);
    const SOggChannel* channel = COggAudio::FindChannel(5);
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->channelIndex, 5);
    EXPECT_EQ(COggAudio::FindChannel(9)->channelIndex, 9);
    EXPECT_EQ(COggAudio::FindChannel(4), nullptr);  // group 0 has not started
    COggAudio::StopSound(5);
}

TEST_F(OggAudioTest, ASourceNoSlotServesPlaysNothing) {
    if (!Load()) GTEST_SKIP() << kOggMissing;
    testing::internal::CaptureStdout();
    Audio_SetChannelCount(5);  // 6 sources: the groups have one slot each, for sources 0 to 3
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(COggAudio::PlaySound(3, Audio_GetSound(0), false, 0.0f, 1), 0);
    EXPECT_EQ(COggAudio::PlaySound(5, Audio_GetSound(0), false, 0.0f, 1), -1);
    EXPECT_EQ(COggAudio::PlaySound(4, Audio_GetSound(0), false, 0.0f, 1), -1);
}

// An Ogg sound whose entry is at offset 0 has no data: it is answered as a sound that does not exist, and nothing
// is queued on the stream threads for the decoder to open.
TEST_F(OggAudioTest, AnOggSoundWithoutDataIsNotStarted) {
    datafile::SoundInfo empty = WavSound("snd_empty", 0);
    empty.kind = datafile::kSoundOgg;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(engine.Load({empty}, {{}}));
    EXPECT_EQ(Audio_PlaySimpleSound(0, 1.0, 0), 0);
    EXPECT_EQ(Audio_PlaySoundAt(0, 0, 0, 0, 100, 300, 1, 0, 1.0), 0);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("Error: no sound exists for soundid 0"), std::string::npos) << output;
    for (int32_t source = 0; source < 4; ++source) {
        const auto* channel = COggAudio::FindChannel(source);
        if (channel != nullptr) {
            EXPECT_EQ(channel->state, kOggIdle) << source;
        }
    }
}

TEST_F(OggAudioTest, AStreamedSoundPlaysToItsEndAndItsVoiceIsReleased) {
    if (!Load()) GTEST_SKIP() << kOggMissing;
    AudioVoice* voice = PlayStreamed(false);
    ASSERT_NE(voice, nullptr);
    EXPECT_TRUE(voice->oggVoice);
    EXPECT_TRUE(Audio_VoiceIsPlaying(voice));
    ASSERT_TRUE(MixUntil(*voice, [&] { return !voice->active; }));
    const std::vector<int16_t> left = recorder.Left();
    EXPECT_GT(MixRecorder::Peak(left), 1000);
    // At least the whole sound went through the mix (at 48000 Hz, above the sound's 44100).
    EXPECT_GE(static_cast<int64_t>(left.size()), Audio_GetSound(0)->totalSamples);
    EXPECT_EQ(COggAudio::FindChannel(voice->sourceIndex)->state, kOggIdle);
}

TEST_F(OggAudioTest, AStoppedLoopingStreamReleasesItsVoice) {
    if (!Load()) GTEST_SKIP() << kOggMissing;
    AudioVoice* voice = PlayStreamed(true);
    ASSERT_NE(voice, nullptr);
    const auto threeTimes = static_cast<size_t>(3 * Audio_GetSound(0)->totalSamples);
    ASSERT_TRUE(MixUntil(*voice, [&] { return recorder.Left().size() > threeTimes; }));
    EXPECT_TRUE(voice->active);  // looping past its end
    Audio_StopVoice(voice, true);
    EXPECT_TRUE(voice->stopRequested);
    ASSERT_TRUE(MixUntil(*voice, [&] { return !voice->active; }));
}

TEST_F(OggAudioTest, ASeekPastEveryLengthKeepsALoopingVoicesPositionInsideItsSound) {
    if (!Load()) GTEST_SKIP() << kOggMissing;
    AudioVoice* voice = PlayStreamed(true);
    ASSERT_NE(voice, nullptr);
    const int32_t voiceId = voice->voiceId;
    ASSERT_TRUE(MixUntil(*voice, [&] { return MixRecorder::Peak(recorder.Left()) > 1000; }));
    const size_t heard = recorder.Left().size();
    Audio_SetTrackPos(voiceId, 1e30f);  // 1e33 milliseconds for the stream thread
    // A second more: the stream thread has taken the seek up by the second of the passes that refilled buffers.
    ASSERT_TRUE(MixUntil(*voice, [&] { return recorder.Left().size() > heard + 48000; }));
    const float position = Audio_GetTrackPos(voiceId);
    EXPECT_GE(position, 0.0f);
    EXPECT_LE(position, Audio_SoundLength(0));
}

}  // namespace ogg_audio_test
