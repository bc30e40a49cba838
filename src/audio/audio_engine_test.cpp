// The audio engine: sounds loaded from SOND and AUDO, start-up, voices, plays, stops, fades, pitch and the number
// of channels.

#include "audio/audio_engine.h"

#include <gtest/gtest.h>

#include "audio/al.h"
#include "audio/alc.h"
#include "audio/audio_engine_state.h"
#include "audio/testing/engine_sounds.h"
#include "audio/testing/tone.h"
#include "core/game_data_flags.h"
#include "core/runner_globals.h"

namespace audio_engine_test {

// Drives the engine through its public calls and checks both the engine's own tables and the state
// of the library's sources behind them. EngineSounds loads made-up sounds and starts the engine,
// and the clock moves by DrivenAudio::Advance, so results do not hang on real time. Fades and
// silent stops take their steps in Audio_Tick, so a test advances the clock or ticks first and
// reads the gain or source state afterwards. Voice pointers taken before a stop stay readable
// after it, because the voice table keeps its entries until the channel count changes or the
// engine quits.
int32_t SourceState(const AudioVoice& voice) {
    int32_t state = 0;
    alGetSourcei(Audio_SourceOf(voice), AL_SOURCE_STATE, &state);
    return state;
}

// Each test of this fixture starts with two playable sounds, ids 0 and 1. Both name audio entry 0,
// so one tone of 22050 samples at 22050 Hz, one second long, serves them both.
class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        tone = ToneWav(440.0f, 22050, 22050, 8000);
        ASSERT_TRUE(engine.Load({WavSound("snd_tone", 0), WavSound("snd_other", 0)}, {tone}));
    }

    // Kept as a member because the restart test loads the same bytes a second time.
    std::vector<uint8_t> tone;
    EngineSounds engine;
};

TEST(AudioSoundsTest, SoundsLoadWithTheirKindFlagsAndEmptySlotsMakeNoSound) {
    EngineSounds engine;
    std::vector<datafile::SoundInfo> sounds;
    // The four named kind codes come first, then three values that have no constant, to pin down
    // what the loader makes of them.
    for (uint32_t kind : {100u, 101u, 102u, 103u, 0u, 7u, 104u}) {
        datafile::SoundInfo sound = WavSound(("snd_" + std::to_string(kind)).c_str(), 0);
        sound.kind = kind;
        sound.volume = 0.5f;
        sound.group = 0;
        sounds.push_back(sound);
    }
    datafile::SoundInfo empty;
    empty.present = false;
    // The empty slot goes in at index 2, so kinds 102, 103, 0, 7 and 104 move up to ids 3 to 7 and
    // the count becomes 8. A slot without a sound still uses up an id.
    sounds.insert(sounds.begin() + 2, empty);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(engine.Load(sounds, {ToneWav(440.0f, 8000, 80, 100)}));
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("Audio_Load()"), std::string::npos);  // debug console only

    ASSERT_EQ(Audio_SoundCount(), 8);
    EXPECT_EQ(Audio_GetSound(2), nullptr);
    struct Flags {
        int32_t id;
        bool streamed, ogg, decodeOnLoad;
    };
    // Id 2 is left out as the empty slot. Id 6 holds kind 7, which loads with the same flags as
    // kind 100, while ids 5 and 7, kinds 0 and 104, get no flag, just like a plain WAV.
    for (const Flags f : {Flags{0, true, true, false}, Flags{1, false, false, false}, Flags{3, false, true, false},
                          Flags{4, false, false, true}, Flags{5, false, false, false}, Flags{6, true, true, false},
                          Flags{7, false, false, false}}) {
        SCOPED_TRACE(f.id);
        const AudioSound* sound = Audio_GetSound(f.id);
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->streamed, f.streamed);
        EXPECT_EQ(sound->ogg, f.ogg);
        EXPECT_EQ(sound->decodeOnLoad, f.decodeOnLoad);
        EXPECT_FLOAT_EQ(sound->gain, 0.5f);
    }
    EXPECT_EQ(Audio_FindByName("snd_101"), 1);
    EXPECT_EQ(Audio_FindByName(""), -1);  // the empty slot
    EXPECT_STREQ(Audio_SoundName(1), "snd_101");
    EXPECT_EQ(Audio_GetSound(1)->fileName, "snd_101.wav");
    EXPECT_GT(Audio_GetSound(1)->alBuffer, 0);  // the WAV entry became a library buffer
    EXPECT_EQ(Audio_GetSound(3)->alBuffer, 0);  // Ogg data waits for the Ogg layer
}

// The header written for the sounds switches the layer mode on; it ends with the engine, so that code run in the
// program's next test reads room_speed from its room, as with no game read.
TEST(AudioSoundsTest, TheWrittenGamesLayerModeEndsWithTheEngine) {
    {
        // The inner braces end the engine's life before the last check, which is made with no
        // engine left.
        EngineSounds engine;
        ASSERT_TRUE(engine.Load({WavSound("snd_a", 0)}, {ToneWav(440.0f, 8000, 80, 100)}));
        EXPECT_TRUE(LayerModeEnabled);
    }
    EXPECT_FALSE(LayerModeEnabled);
}

TEST(AudioSoundsTest, DamagedOrUnreadableEntriesLeaveTheSoundUnplayable) {
    EngineSounds engine;
    // The bytes open as a RIFF file but name the form AVI instead of WAVE, so the entry is bound
    // and then yields no buffer.
    std::vector<uint8_t> notWav = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '};
    testing::internal::CaptureStdout();
    ASSERT_TRUE(engine.Load({WavSound("snd_bad", 0), WavSound("snd_beyond", 5)}, {notWav}));
    // The whole output is compared, so the unreadable entry must add no line here; its failure
    // shows only as the buffer number 0 below.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Sound snd_beyond has no audio data: entry 5 is not in the table\n");
    EXPECT_EQ(Audio_GetSound(0)->alBuffer, 0);
    EXPECT_EQ(Audio_GetSound(1)->data, nullptr);
    EXPECT_EQ(Audio_PlaySimpleSound(0, 1.0, 0), -1);  // no buffer: nothing starts, and the play says so
    EXPECT_EQ(Audio_PlaySimpleSound(1, 1.0, 0), -1);
}

TEST(AudioSoundsTest, AnEntryThatRunsPastItsDataIsRefused) {
    EngineSounds engine;
    ASSERT_TRUE(engine.Load({WavSound("snd_a", 0)}, {ToneWav(440.0f, 8000, 80, 100)}));
    // A table of one entry at offset 16 whose length word claims 100 bytes where 44 follow.
    std::vector<uint8_t> base(64, 0);
    // The words are little-endian: a count of 1, then the offset 16. The length word at 16 ends at
    // byte 20, and 64 - 20 leaves 44 bytes for the claimed 100.
    base[0] = 1;
    base[4] = 16;
    base[16] = 100;
    testing::internal::CaptureStdout();
    // The table is 8 bytes long, the count and one offset, and lies at the start of the same block
    // that the offsets count from.
    Audio_WAVs(base.data(), 8, base.data(), static_cast<uint32_t>(base.size()), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Sound snd_a has no audio data: its entry lies outside the file\n");
    // The earlier load had bound a good entry to this sound. A refused entry must leave null here,
    // not the former pointer.
    EXPECT_EQ(Audio_GetSound(0)->data, nullptr);
}

TEST_F(AudioEngineTest, InitCreates128SourcesAndVoiceIdsCountOnAcrossARestart) {
    EXPECT_EQ(Audio_SourceCount(), 128);
    EXPECT_EQ(engine.audio.Context().sources.size(), 128u);
    const int32_t first = Audio_PlaySimpleSound(0, 1.0, 0);
    EXPECT_GE(first, kAudioVoiceIdBase + 1);
    EXPECT_EQ(Audio_PlaySimpleSound(0, 1.0, 0), first + 1);

    Audio_Quit();  // a restart of the game: the sounds load again and the engine starts again
    testing::internal::CaptureStdout();
    // Quitting clears the sound table but leaves the engine enabled, so the play answers 0 for a
    // missing sound and not the -1 of an engine that is off.
    EXPECT_EQ(Audio_PlaySimpleSound(0, 1.0, 0), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error: no sound exists for soundid 0\n");
    ASSERT_TRUE(engine.Load({WavSound("snd_tone", 0)}, {tone}));
    // Audio_Init makes voiceLimit + 1 sources, and CreateSources then raises voiceLimit to that
    // count. Audio_Quit sets it back to 127; without that, this restart would make 129.
    EXPECT_EQ(Audio_SourceCount(), 128);
    EXPECT_EQ(engine.audio.Context().sources.size(), 128u);  // the old ones were deleted, and a restart adds none
    // Two plays took ids before the quit and the failed one took none, so the counter, which
    // Audio_Quit leaves alone, goes on at first + 2.
    EXPECT_EQ(Audio_PlaySimpleSound(0, 1.0, 0), first + 2);
}

}  // namespace audio_engine_test

namespace audio_engine_test {

TEST_F(AudioEngineTest, AFullPoolRefusesAnEqualPriorityAndStealsTheFirstLowestForAHigherOne) {
    std::vector<int32_t> ids;
    for (int i = 0; i < 128; ++i) {
        // Voices 7 and 9 share the lowest priority, which shows which of two equals is taken.
        const double priority = i == 7 || i == 9 ? 4.0 : 5.0;
        ids.push_back(Audio_PlaySimpleSound(0, priority, 1));
        ASSERT_GT(ids.back(), kAudioVoiceIdBase);
    }
    EXPECT_EQ(Audio_Voices().size(), 128u);
    // The lowest priority in the pool is also 4, and a play must be above it, not level with it,
    // to take a voice.
    EXPECT_EQ(Audio_PlaySimpleSound(0, 4.0, 1), -1);
    const int32_t stealer = Audio_PlaySimpleSound(1, 6.0, 1);
    EXPECT_EQ(stealer, ids.back() + 1);  // the refused play took no voice and so no id
    EXPECT_EQ(Audio_FindVoice(ids[7]), nullptr);  // the first of the two lowest was stopped and taken
    EXPECT_NE(Audio_FindVoice(ids[9]), nullptr);
    // The stealer sits in slot 7 itself, keeping the rule that voice i plays on source i.
    EXPECT_EQ(Audio_Voices()[7]->voiceId, stealer);
    EXPECT_EQ(Audio_Voices()[7]->soundId, 1);
}

TEST_F(AudioEngineTest, AStoppedVoiceIsSilentAtOnceAndItsSourceStopsOnTheSecondTick) {
    const int32_t id = Audio_PlaySimpleSound(0, 1.0, 1);
    // The pointer is taken before the stop, since the id finds nothing afterwards.
    AudioVoice* voice = Audio_FindVoice(id);
    ASSERT_NE(voice, nullptr);
    EXPECT_TRUE(Audio_VoiceIsPlaying(voice));
    Audio_StopSound(id);
    EXPECT_EQ(Audio_FindVoice(id), nullptr);
    EXPECT_EQ(voice->gain, 0.0f);
    // The stop counter stands at 1 after the request. This tick raises it to 2 and the source
    // plays on at gain 0; the next raises it to 3, which stops the source for good.
    Audio_Tick();
    EXPECT_EQ(SourceState(*voice), AL_PLAYING);
    Audio_Tick();
    EXPECT_EQ(SourceState(*voice), AL_STOPPED);
    EXPECT_FALSE(voice->active);
}

TEST_F(AudioEngineTest, AGainFadeRunsOnTheFrameClockAndEndsExactlyOnTarget) {
    Audio_SetSoundGain(0, 0.0f, 0);
    Audio_SetSoundGain(0, 1.0f, 1000);
    // The clock counts microseconds, so the fade of 1000 ms lasts 1000000 and this is half of it:
    // 0.5 * (1 - 0) + 0 = 0.5.
    DrivenAudio::Advance(500000);
    Audio_Tick();
    EXPECT_FLOAT_EQ(Audio_GetSound(0)->gain, 0.5f);
    DrivenAudio::Advance(500000);
    Audio_Tick();  // at the end time: still on the line
    DrivenAudio::Advance(1);
    // FadeStep ends a fade when the time is past the end, not at it. This one extra microsecond
    // makes it store the target itself and set the end time to 0.
    Audio_Tick();
    EXPECT_EQ(Audio_GetSound(0)->gain, 1.0f);
    EXPECT_EQ(Audio_GetSound(0)->fadeEndTime, 0);

    // 24 days in milliseconds times 1000 is far past 32 bits: the end still lies ahead.
    Audio_SetSoundGain(0, 0.0f, 24 * 24 * 3600 * 1000);
    // The 2073600000 milliseconds still fit the 32-bit parameter, whose largest value is
    // 2147483647; the product with 1000 needs 64 bits.
    EXPECT_EQ(Audio_GetSound(0)->fadeEndTime, DrivenAudio::Now() + 2073600000000LL);
    Audio_SetSoundGain(0, 0.25f, 0);  // a gain with time 0 cancels the fade
    EXPECT_EQ(Audio_GetSound(0)->fadeEndTime, 0);
    EXPECT_DOUBLE_EQ(Audio_GetGain(0), 0.25);
}

TEST_F(AudioEngineTest, PitchIsClampedAndReachesPlayingVoices) {
    const int32_t id = Audio_PlaySimpleSound(0, 1.0, 1);
    Audio_SetPitch(0, 0.0f);
    // Pitch is held between 0.0039, about 1/256, and 256, so a pitch of 0 never reaches the
    // library.
    EXPECT_FLOAT_EQ(static_cast<float>(Audio_GetPitch(0)), 0.0039f);
    Audio_SetPitch(0, 1000.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(Audio_GetPitch(0)), 256.0f);
    float pitch = 0.0f;
    alGetSourcef(Audio_SourceOf(*Audio_FindVoice(id)), AL_PITCH, &pitch);
    EXPECT_FLOAT_EQ(pitch, 256.0f);
    Audio_SetPitch(id, 2.0f);
    // A voice id answers the voice's own pitch, without the 256 its sound still has.
    EXPECT_DOUBLE_EQ(Audio_GetPitch(id), 2.0);
}

TEST_F(AudioEngineTest, ChannelCountRoundsUpAndTheSameCountChangesNothing) {
    struct Case {
        int32_t asked;
        int32_t sources;
    };
    // The count is raised to at least 2, then its remainder by 4 is added: 1 becomes 2 and then 4,
    // 5 becomes 5 + 1 = 6, 7 becomes 7 + 3 = 10, and 8 stays.
    for (const Case c : {Case{1, 4}, Case{2, 4}, Case{5, 6}, Case{7, 10}, Case{8, 8}}) {
        SCOPED_TRACE(c.asked);
        Audio_SetChannelCount(c.asked);
        EXPECT_EQ(Audio_SourceCount(), c.sources);
    }
    testing::internal::CaptureStdout();
    Audio_SetChannelCount(8);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    testing::internal::CaptureStdout();
    Audio_SetChannelCount(3);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Audio setting channel count to 6\n");
}

TEST_F(AudioEngineTest, ChannelCountsPastTheBoundAreBoundedBeforeAnythingIsStoppedOrMade) {
    struct Case {
        int32_t asked;
        int32_t sources;
    };
    // The largest count first: rounding it up overflowed 32 bits.
    for (const Case c : {Case{INT32_MAX, kMaxSourceCount}, Case{1000000000, kMaxSourceCount},
                         Case{65536, kMaxSourceCount}, Case{kMaxSourceCount - 3, kMaxSourceCount - 2}, Case{4, 4},
                         Case{INT32_MIN, 4}}) {
        // INT32_MAX leaves remainder 3 and becomes 2147483650 before the bound cuts it to 256. 253
        // becomes 254, under the bound, and INT32_MIN is first raised to 2 and so gives 4.
        SCOPED_TRACE(c.asked);
        Audio_SetChannelCount(c.asked);
        EXPECT_EQ(Audio_SourceCount(), c.sources);
        EXPECT_EQ(engine.audio.Context().sources.size(), static_cast<size_t>(c.sources));
    }

    Audio_SetChannelCount(kMaxSourceCount);
    // Played after the change to 256, because a real change stops all voices and empties the voice
    // table.
    const int32_t id = Audio_PlaySimpleSound(0, 1.0, 1);
    testing::internal::CaptureStdout();
    Audio_SetChannelCount(1000000000);  // the bound is the present count: nothing stops
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(Audio_VoiceIsPlaying(Audio_FindVoice(id)));
}

TEST_F(AudioEngineTest, ATonePlaysOnTheDrivenDeviceAndItsVoiceIsReleasedAfterItEnds) {
    MixRecorder recorder;
    const int32_t id = Audio_PlaySimpleSound(0, 1.0, 0);  // one second of 440 Hz
    // Twelve steps of 100000 microseconds make 1.2 seconds, enough for the one-second tone to run
    // out.
    for (int i = 0; i < 12; ++i) {
        Audio_Tick();
        DrivenAudio::Advance(100000);
        engine.audio.Device().MixDue();
    }
    const std::vector<int16_t> left = recorder.Left();
    const std::vector<int16_t> first(left.begin(), left.begin() + 48000);
    // A 440 Hz wave crosses zero twice a cycle, so the 48000 samples of the first second hold
    // about 880 crossings.
    EXPECT_NEAR(MixRecorder::ZeroCrossings(first), 880, 4);
    EXPECT_FALSE(Audio_VoiceIsPlaying(Audio_FindVoice(id)));
    Audio_PlaySimpleSound(1, 1.0, 0);  // taking a voice releases the finished one
    EXPECT_EQ(Audio_FindVoice(id), nullptr);
}

TEST(AudioEngineOffTest, WithoutTheEngineOrWithNoAudioEveryPlayFails) {
    EngineSounds engine;
    ASSERT_TRUE(engine.Load({WavSound("snd_a", 0)}, {ToneWav(440.0f, 8000, 80, 100)}));
    runner::NoAudio = true;
    EXPECT_EQ(Audio_PlaySimpleSound(0, 1.0, 0), -1);
    EXPECT_EQ(Audio_SoundLength(0), -1.0f);
    // The switch is global and is read at each call, so clearing it brings the loaded sounds back
    // without a new start. The length is then 80 samples / 8000 Hz = 0.01 seconds.
    runner::NoAudio = false;
    EXPECT_FLOAT_EQ(Audio_SoundLength(0), 0.01f);
    // An unknown sound answers 0 while the engine works; -1 is the answer when it is off.
    EXPECT_EQ(Audio_PlaySimpleSound(42, 1.0, 0), 0);
    Audio_SetEnabled(false);
    EXPECT_EQ(Audio_PlaySimpleSound(0, 1.0, 0), -1);
    EXPECT_DOUBLE_EQ(Audio_GetPitch(0), 1.0);
    // Audio_Quit returns at once while the engine is disabled, so the flag goes back on to let a
    // later quit free the sources and sounds.
    Audio_SetEnabled(true);
}

}  // namespace audio_engine_test
