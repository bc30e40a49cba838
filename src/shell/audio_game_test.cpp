// A game that plays a sound: the sounds load with the data file, preparation starts the library and the engine,
// an object's Create event plays the sound, and every frame ticks the engine.

#include <gtest/gtest.h>

#include "audio/alc.h"
#include "audio/audio_engine.h"
#include "audio/null/null_device.h"
#include "audio/testing/driven_audio.h"
#include "audio/testing/tone.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"
#include "world/object.h"

namespace audio_game_test {

int32_t g_voice = 0;

void CreatePlaysTheSound(CInstance*, CInstance*) { g_voice = Audio_PlaySimpleSound(0, 1.0, 0); }

constexpr CompiledFunction kFunctions[] = {{"kzl_Object_ObjSound_Create_0", CreatePlaysTheSound, nullptr}};

TestGame SoundGame() {
    TestGame game;
    game.options = datafile::OptionsInfo{};  // the audio engine is switched on
    datafile::SoundInfo sound;
    sound.name = "snd_beep";
    sound.fileName = "beep.wav";
    game.sounds = {sound};
    game.audio = {ToneWav(440.0f, 44100, 11025, 12000)};  // a quarter of a second
    datafile::ObjectDefinition object;
    object.name = "ObjSound";
    object.events = {datafile::ObjectEvent{EVENT_CREATE, 0, 0}};
    game.objects = {object};
    game.rooms = {TestRoom("room0", {0}, 100001)};
    game.header.roomOrder = {0};
    return game;
}

class AudioGame : public testing::Test {
protected:
    void SetUp() override {
        TestGameFunctions = kFunctions;
        g_voice = 0;
        QBOpenAL_SetTestClock(&DrivenAudio::Now);
        QBOpenAL_SetOutputMaker([]() -> ALCdevice_struct* { return new ALCdevice_null; });
    }
    void TearDown() override {
        QBOpenAL_SetOutputMaker(nullptr);
        QBOpenAL_SetTestClock(nullptr);
    }
};

TEST_F(AudioGame, AnObjectPlaysASoundThatTheMixHoldsUntilItEnds) {
    MixRecorder recorder;
    RunnerHarness harness(SoundGame().Build(), TestGame_Link, {"-headless"});
    ASSERT_TRUE(harness.Started());
    EXPECT_GT(g_voice, kAudioVoiceIdBase);
    EXPECT_EQ(Audio_SourceCount(), 128);
    auto* device = dynamic_cast<ALCdevice_null*>(alcGetContextsDevice(alcGetCurrentContext()));
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(Audio_VoiceIsPlaying(Audio_FindVoice(g_voice)));
    for (int frame = 0; frame < 30; ++frame) {
        harness.RunFrames(1);
        DrivenAudio::Advance(33334);
        device->MixDue();
    }
    const std::vector<int16_t> left = recorder.Left();
    ASSERT_GE(left.size(), 28u * 1600u);
    const std::vector<int16_t> tone(left.begin(), left.begin() + 12000);  // the quarter second of the sound
    EXPECT_NEAR(MixRecorder::ZeroCrossings(tone), 220, 3);
    EXPECT_GT(MixRecorder::Peak(tone), 4000);
    EXPECT_EQ(MixRecorder::Peak(std::vector<int16_t>(left.begin() + 12100, left.end())), 0);
    EXPECT_FALSE(Audio_VoiceIsPlaying(Audio_FindVoice(g_voice)));
    harness.End();
    EXPECT_EQ(alcGetCurrentContext(), nullptr);  // the pass's end closed the library
}

TEST_F(AudioGame, WithNoAudioNothingOpensAndPlaysFail) {
    RunnerHarness harness(SoundGame().Build(), TestGame_Link, {"-headless", "-noaudio"});
    ASSERT_TRUE(harness.Started());
    EXPECT_EQ(g_voice, -1);
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
    harness.RunFrames(2);
    harness.End();
}

}  // namespace audio_game_test
