// Emitters and the listener: the emitter table, plays on emitters, the per-frame move of their voices, gain and
// pitch through the emitter, the falloff model and the listener's values.

#include "audio/audio_emitters.h"

#include <gtest/gtest.h>

#include <limits>

#include "audio/al.h"
#include "audio/audio_engine.h"
#include "audio/testing/engine_sounds.h"
#include "audio/testing/tone.h"

namespace audio_emitters_test {

// Each test gets an engine with one loaded sound, number 0, a tone of one second. Tests look both
// at the engine's records and at the library's sources, because many values reach the library only
// when a frame runs.
class AudioEmittersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine.Load({WavSound("snd_tone", 0)}, {ToneWav(440.0f, 22050, 22050, 8000)}));
    }
    // Goes from the voice id to its record, from there to its source number, and on to the
    // library's source. The record is used without a null check, so the id must belong to a voice
    // that exists.
    SALSource& SourceOf(int32_t voiceId) { return engine.audio.Source(Audio_SourceOf(*Audio_FindVoice(voiceId))); }

    EngineSounds engine;
};

TEST_F(AudioEmittersTest, FreedSlotsAreReusedWithTheDefaultsAndTheTableGrowsByEight) {
    EXPECT_EQ(Audio_CreateEmitter(), 0);
    EXPECT_EQ(Audio_CreateEmitter(), 1);
    // Changes each kind of value on slot 0, so that the checks after its reuse would notice
    // anything left over from the first owner.
    Audio_SetEmitterPosition(0, 5, 6, 7);
    Audio_SetEmitterFalloff(0, 1, 2, 3);
    Audio_SetEmitterGain(0, 0.25);
    Audio_SetEmitterPitch(0, 3);
    Audio_SetEmitterListenerMask(0, 6);
    Audio_DestroyEmitter(0);
    EXPECT_FALSE(Audio_EmitterExists(0));
    // Slot 1 is still in use and slot 0 was freed, so the lowest free slot is 0 again.
    EXPECT_EQ(Audio_CreateEmitter(), 0);
    const AudioEmitter& e = *Audio_GetEmitter(0);
    EXPECT_EQ(e.x, 0.0f);
    EXPECT_EQ(e.falloffReference, 100.0f);
    EXPECT_EQ(e.falloffMax, 100000.0f);
    EXPECT_EQ(e.falloffFactor, 1.0f);
    EXPECT_EQ(Audio_GetEmitterGain(0), 1.0);
    EXPECT_EQ(Audio_GetEmitterPitch(0), 1.0);
    EXPECT_EQ(Audio_GetEmitterListenerMask(0), 1u);

    // Slots 0 and 1 are taken, so this fills 2 to 7 and then needs a ninth emitter, which makes
    // the table grow from 8 slots to 16 and gets index 8.
    for (int32_t i = 2; i < 9; ++i) EXPECT_EQ(Audio_CreateEmitter(), i);
    EXPECT_EQ(Audio_EmitterRecordCount(), 9);  // slots 9 to 15 exist but hold nothing yet
    EXPECT_FALSE(Audio_EmitterExists(9));
    EXPECT_EQ(Audio_GetEmitterGain(9), 0.0);
    // Far beyond the table: the getter answers its neutral mask of 1 and does not fail.
    EXPECT_EQ(Audio_GetEmitterListenerMask(1000), 1u);
    Audio_SetEmitterGain(8, -1);
    EXPECT_EQ(Audio_GetEmitterGain(8), 1.0);  // a negative gain is ignored
}

TEST_F(AudioEmittersTest, PlaysOnFreedOrUnknownEmittersAreRefused) {
    const int32_t e = Audio_CreateEmitter();
    Audio_DestroyEmitter(e);
    testing::internal::CaptureStdout();
    EXPECT_EQ(Audio_PlaySound(e, 0, 0, 1.0), -1);
    EXPECT_EQ(Audio_PlaySound(1000, 0, 0, 1.0), -1);
    // Two plays are refused but one message is printed. The freed emitter 0 still has a record and
    // is named as inactive, while 1000 has none and is refused silently.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Audio_PlaySound Attempting to play sound on inactive emitter 0\n");
}

TEST_F(AudioEmittersTest, AVoiceTakesTheEmittersPlaceGainPitchAndMask) {
    const int32_t e = Audio_CreateEmitter();
    Audio_SetEmitterPosition(e, 10, 20, 30);
    Audio_SetEmitterGain(e, 0.5);
    Audio_SetEmitterListenerMask(e, 2);
    // Set on the sound before the play, so the voice's pitch is a product of two factors when the
    // emitter's pitch changes below.
    Audio_SetPitch(0, 0.5f);
    const int32_t voice = Audio_PlaySound(e, 0, 1, 1.0);
    ASSERT_GT(voice, kAudioVoiceIdBase);
    SALSource& source = SourceOf(voice);
    EXPECT_EQ(source.position[0], 10.0f);
    EXPECT_EQ(source.gain, 0.5f);
    EXPECT_EQ(source.relative, false);
    EXPECT_EQ(Audio_FindVoice(voice)->listenerMask, 2u);
    // The pitch is checked with no frame in between, since this setter sends it to the source
    // itself.
    Audio_SetEmitterPitch(e, 2);
    EXPECT_EQ(source.pitch, 1.0f);  // emitter pitch 2 times sound pitch 0.5

    Audio_SetEmitterPosition(e, -4, 0, 0);
    Audio_SetEmitterGain(e, 0.25);
    EXPECT_EQ(source.position[0], 10.0f);  // not before the next frame
    // The frame carries both the new place and the new gain to the source, which until now still
    // held the old ones.
    Audio_Tick();
    EXPECT_EQ(source.position[0], -4.0f);
    EXPECT_EQ(source.gain, 0.25f);

    // Falloff goes to a playing source within the call, so the checks need no frame.
    Audio_SetEmitterFalloff(e, 50, 500, 2);
    EXPECT_EQ(source.referenceDistance, 50.0f);
    EXPECT_EQ(source.maxDistance, 500.0f);
    EXPECT_EQ(source.rolloffFactor, 2.0f);
}

TEST_F(AudioEmittersTest, FreeingAnEmitterStopsItsVoicesSilentlyAndFinishedVoicesAreDropped) {
    const int32_t e = Audio_CreateEmitter();
    const int32_t voice = Audio_PlaySound(e, 0, 1, 1.0);
    AudioVoice* record = Audio_FindVoice(voice);
    Audio_DestroyEmitter(e);
    // Freeing the emitter only starts the stop: the counter is at 1 and the voice is still held
    // until the frames below bring the stop to its end.
    EXPECT_EQ(record->stopCounter, 1);
    EXPECT_EQ(record->emitter, Audio_GetEmitter(e));  // linked until the stop completes
    for (int i = 0; i < 3; ++i) Audio_Tick();
    EXPECT_FALSE(record->active);
    EXPECT_EQ(record->emitter, nullptr);

    const int32_t f = Audio_CreateEmitter();
    const int32_t second = Audio_PlaySound(f, 0, 0, 1.0);
    AudioVoice* secondRecord = Audio_FindVoice(second);
    // Stops the library's source behind the engine's back, so no engine stop is under way. The
    // frame then finds a voice that no longer plays and drops it as finished.
    alSourceStop(Audio_SourceOf(*secondRecord));  // the sound ends by itself
    Audio_Tick();
    EXPECT_FALSE(secondRecord->active);
    // The place in the list is emptied and stays, ready for the next voice that joins.
    EXPECT_EQ(Audio_GetEmitter(f)->voices[0], nullptr);
}

TEST_F(AudioEmittersTest, AnUnknownFalloffModelIsStoredAndReportedAtEveryPositionalPlay) {
    Audio_SetFalloffModel(3);
    EXPECT_EQ(engine.audio.Context().distanceModel, AL_LINEAR_DISTANCE);
    EXPECT_EQ(Audio_FalloffModelCode(), AL_LINEAR_DISTANCE);
    testing::internal::CaptureStdout();
    Audio_SetFalloffModel(9);
    // This play prints the second of the two expected messages, because a positional play asks for
    // the current model's code.
    const int32_t voice = Audio_PlaySoundAt(0, 0, 0, 0, 100, 1000, 1, 0, 1.0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Attempting to set audio falloff to unknown model\nAudio falloff is an unknown model\n");
    EXPECT_EQ(engine.audio.Context().distanceModel, AL_LINEAR_DISTANCE);
    // The voice is played all the same, with the -1 of the unknown model on its source, while the
    // context above keeps model 3.
    EXPECT_EQ(SourceOf(voice).distanceModel, -1);
}

TEST_F(AudioEmittersTest, OnlyListenerZeroChangesAndItReachesTheLibraryAtTheNextFrame) {
    // A reference to the engine's own record, so later changes show in it without fetching it
    // again.
    const AudioListener& listener = *Audio_GetListener();
    EXPECT_EQ(listener.lookAt[2], 1.0f);
    EXPECT_EQ(listener.up[1], 1.0f);
    Audio_SetListenerPosition(1, 9, 9, 9);
    EXPECT_EQ(listener.x, 0.0f);
    Audio_SetListenerPosition(0, 3, 4, 5);
    Audio_SetListenerOrientation(0, 1, 0, 0, 0, 0, 1);
    // The record has changed but the library still has its start value; the frame in the next line
    // sends it.
    EXPECT_EQ(engine.audio.Context().listenerPosition[0], 0.0f);
    Audio_Tick();
    EXPECT_EQ(engine.audio.Context().listenerPosition[2], 5.0f);
    EXPECT_EQ(engine.audio.Context().listenerAt[0], 1.0f);
    EXPECT_EQ(engine.audio.Context().listenerUp[2], 1.0f);
    // The master gain does not wait for a frame, so both the record and the library are checked
    // straight after the call.
    Audio_SetMasterGain(0, -2);
    EXPECT_EQ(Audio_GetMasterGain(0), 0.0);
    EXPECT_EQ(engine.audio.Context().listenerGain, 0.0f);
    // Also 0, but as the answer for a listener that does not exist and not as a stored gain.
    EXPECT_EQ(Audio_GetMasterGain(1), 0.0);
}

TEST_F(AudioEmittersTest, ASoundPlayedAtInfinityIsSilentAndEndsAsAnyOther) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double x, y, z, reference, maximum, factor;
        const char* printed;
    };
    // 1e300 is a valid double far past the float's largest value of about 3.4e38, so it tests the
    // narrowing as well as true infinities and NaN. In the last row the falloff values are NaN
    // too, and the two messages are expected although the play still returns a voice.
    const Case cases[] = {
        {1e300, 0, 0, 100, 1000, 1, ""},
        {kInfinity, 0, 0, 100, 1000, 1, ""},
        {-kInfinity, 0, 0, 100, 1000, 1, ""},
        {0, kNaN, 0, 100, 1000, 1, ""},
        {0, 0, 1e300, kNaN, kNaN, kNaN, "Error playing sample\nError updating sample position\n"},  // refused
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << ", " << c.z << " falloff " << c.factor);
        // A new recorder for each case, so the silence check looks only at what this play
        // produced.
        MixRecorder recorder;
        testing::internal::CaptureStdout();
        const int32_t voice = Audio_PlaySoundAt(0, c.x, c.y, c.z, c.reference, c.maximum, c.factor, 0, 1.0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
        ASSERT_GT(voice, kAudioVoiceIdBase);
        // Twelve steps of a tenth of a second make 1.2 seconds, enough for the tone to run out.
        // Each round runs the engine's frame, moves the clock on and lets the device mix what has
        // come due.
        for (int i = 0; i < 12; ++i) {  // the tone lasts a second
            Audio_Tick();
            DrivenAudio::Advance(100000);
            engine.audio.Device().MixDue();
        }
        const std::vector<int16_t> left = recorder.Left();
        // Without this check the peak of 0 would also pass when nothing had been mixed at all.
        EXPECT_FALSE(left.empty());
        EXPECT_EQ(MixRecorder::Peak(left), 0);
        EXPECT_FALSE(Audio_VoiceIsPlaying(Audio_FindVoice(voice)));
    }
}

TEST_F(AudioEmittersTest, GainsAndPitchesOfNoNumberOrPastTheFloatRangeChangeNothing) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    const int32_t emitter = Audio_CreateEmitter();
    // The voice is started before the cases run, so gains and pitches can be tried on a running
    // voice as well as on its sound.
    const int32_t voice = Audio_PlaySimpleSound(0, 1.0, 1);
    struct Case {
        const char* what;
        int32_t id;
        // Plain function pointers let the engine's own functions and the lambdas below share one
        // table, which works because the lambdas capture nothing.
        void (*set)(int32_t id, double value);
        double (*get)(int32_t id);
        double value;
    };
    // The sound setters take floats, so the lambdas narrow the value and fit the table's
    // signature. NaN and infinity survive that cast.
    const auto soundGain = [](int32_t id, double value) { Audio_SetSoundGain(id, static_cast<float>(value), 0); };
    const auto soundPitch = [](int32_t id, double value) { Audio_SetPitch(id, static_cast<float>(value)); };
    const Case cases[] = {
        {"sound gain", 0, soundGain, Audio_GetGain, kNaN},
        {"sound gain", 0, soundGain, Audio_GetGain, kInfinity},
        {"voice gain", voice, soundGain, Audio_GetGain, kNaN},
        {"voice gain", voice, soundGain, Audio_GetGain, kInfinity},
        {"sound pitch", 0, soundPitch, Audio_GetPitch, kNaN},
        {"voice pitch", voice, soundPitch, Audio_GetPitch, kNaN},
        {"emitter gain", emitter, Audio_SetEmitterGain, Audio_GetEmitterGain, kInfinity},
        {"emitter gain", emitter, Audio_SetEmitterGain, Audio_GetEmitterGain, 1e300},
        {"emitter pitch", emitter, Audio_SetEmitterPitch, Audio_GetEmitterPitch, kNaN},
        {"emitter pitch", emitter, Audio_SetEmitterPitch, Audio_GetEmitterPitch, kInfinity},
        {"master gain", 0, Audio_SetMasterGain, Audio_GetMasterGain, kNaN},
        {"master gain", 0, Audio_SetMasterGain, Audio_GetMasterGain, kInfinity},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what << " " << c.value);
        // Compared with the value read just before and not with a constant, so each row checks
        // only that its own call changed nothing.
        const double before = c.get(c.id);
        c.set(c.id, c.value);
        EXPECT_EQ(c.get(c.id), before);
    }
    // The refused master gains must not have reached the library either, which the getter alone
    // would not show.
    EXPECT_EQ(engine.audio.Context().listenerGain, 1.0f);
}

}  // namespace audio_emitters_test
