// A game whose object plays a sound through the audio built-ins, fades it to silence over 200 ms and notes each
// step whether it still plays, on the null device with a driven clock; and the audio system's status event, which
// arrives once after each start, also with -noaudio.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "audio/alc.h"
#include "audio/audio_engine.h"
#include "audio/null/null_device.h"
#include "audio/testing/driven_audio.h"
#include "audio/testing/tone.h"
#include "core/builtin_function.h"
#include "core/game_code.h"
#include "services/testing/map_texts.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"
#include "world/object.h"
#include "world/run_state.h"

namespace audio_script_game_test {

// Both playing tests run 45 of these frames, 45 x 16667 = 750015 microseconds, so the half-second
// sound ends well inside the run and the last notes fall after it.
constexpr int64_t kFrameMicros = 16667;  // the room runs at 60 frames a second

const kzl::Builtin audio_play_sound("audio_play_sound");
const kzl::Builtin audio_sound_gain("audio_sound_gain");
const kzl::Builtin audio_sound_get_gain("audio_sound_get_gain");
const kzl::Builtin audio_is_playing("audio_is_playing");
const kzl::Builtin sound_play("sound_play");
const kzl::Builtin sound_isplaying("sound_isplaying");

// One entry per Step event, appended in step order, so the index in g_notes is also the frame
// index in the tests' loops.
struct StepNote {
    int64_t sinceFade;  // microseconds from the fade's start to the step's audio tick
    double gain;
    bool playing;
};

double g_voice = 0;
int64_t g_fadeStart = 0;
std::vector<StepNote> g_notes;
std::vector<services_testing::TextMap> g_statusEvents;

// Starts the sound and its fade in one event. g_fadeStart is read straight after the fade is asked
// for, and it is the zero point for each later note.
void CreatePlaysAndFades(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjJingle_Create_0");
    const kzl::Value voice = audio_play_sound(s, 0, 10, 0);
    audio_sound_gain(s, voice, 0, 200);
    // The kind is checked before the number is read, and -1 is the mark by which StepNotesThePlay
    // knows there is no voice to ask about.
    g_voice = voice.Raw()->kind == VALUE_REAL ? voice.Real() : -1;  // -noaudio leaves it undefined
    g_fadeStart = DrivenAudio::Now();
}

// Adds nothing when Create got no voice, so a run with -noaudio leaves g_notes empty.
void StepNotesThePlay(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjJingle_Step_0");
    if (g_voice < 0) return;
    g_notes.push_back({DrivenAudio::Now() - g_fadeStart, audio_sound_get_gain(s, g_voice).Real(),
                       audio_is_playing(s, g_voice).Real() == 1.0});
}

// Copies the whole event map into text, so the comparison in the status test also fails on an
// unexpected extra key.
void SystemEventNotesTheStatus(CInstance*, CInstance*) {
    g_statusEvents.push_back(services_testing::ReadMap(run::asyncLoad));
}

// The same object in a game whose options leave the engine off: the legacy built-ins play the sound.
void CreatePlaysTheLegacySound(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjJingle_Create_0");
    sound_play(s, 0);
    g_voice = 0;
}

// sound_isplaying is asked about sound index 0, not a voice. The gain of 1.0 is a filler that the
// legacy test does not check.
void StepNotesTheLegacyPlay(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjJingle_Step_0");
    g_notes.push_back({DrivenAudio::Now() - g_fadeStart, 1.0, sound_isplaying(s, 0).Real() == 1.0});
}

// The event names are the same as in kFunctions, so JingleGame serves both tables. The rows must
// keep this order, because the object's events refer to them by position.
constexpr CompiledFunction kLegacyFunctions[] = {
    {"kzl_Object_ObjJingle_Create_0", CreatePlaysTheLegacySound, nullptr},
    {"kzl_Object_ObjJingle_Step_0", StepNotesTheLegacyPlay, nullptr},
    {"kzl_Object_ObjJingle_Other_75", SystemEventNotesTheStatus, nullptr},
};

constexpr CompiledFunction kFunctions[] = {
    {"kzl_Object_ObjJingle_Create_0", CreatePlaysAndFades, nullptr},
    {"kzl_Object_ObjJingle_Step_0", StepNotesThePlay, nullptr},
    {"kzl_Object_ObjJingle_Other_75", SystemEventNotesTheStatus, nullptr},
};

TestGame JingleGame() {
    TestGame game;
    game.options = datafile::OptionsInfo{};  // the audio engine is switched on
    datafile::SoundInfo sound;
    sound.name = "snd_jingle";
    sound.fileName = "jingle.wav";
    game.sounds = {sound};
    game.audio = {ToneWav(440.0f, 44100, 22050, 12000)};  // half a second
    datafile::ObjectDefinition object;
    object.name = "ObjJingle";
    // The last number of each event is the row of its function in the table: 0 for Create, 1 for
    // Step, 2 for the status event.
    object.events = {datafile::ObjectEvent{EVENT_CREATE, 0, 0}, datafile::ObjectEvent{EVENT_STEP, 0, 1},
                     datafile::ObjectEvent{EVENT_OTHER, 75, 2}};
    game.objects = {object};
    game.rooms = {TestRoom("room0", {0}, 100001)};
    game.header.roomOrder = {0};
    return game;
}

class AudioScriptGame : public testing::Test {
protected:
    // The function table, the clock and the output maker must be in place before a RunnerHarness
    // is built, since its start already runs Create and opens the device. g_fadeStart needs no
    // reset, as it is set anew before any step reads it.
    void SetUp() override {
        TestGameFunctions = kFunctions;
        g_voice = 0;
        g_notes.clear();
        g_statusEvents.clear();
        QBOpenAL_SetTestClock(&DrivenAudio::Now);
        QBOpenAL_SetOutputMaker([]() -> ALCdevice_struct* { return new ALCdevice_null; });
    }
    void TearDown() override {
        QBOpenAL_SetOutputMaker(nullptr);
        QBOpenAL_SetTestClock(nullptr);
    }
};

TEST_F(AudioScriptGame, TheFadeReachesSilenceOnTimeAndTheVoiceEnds) {
    RunnerHarness harness(JingleGame().Build(), TestGame_Link, {"-headless"});
    ASSERT_TRUE(harness.Started());
    ASSERT_GT(g_voice, kAudioVoiceIdBase);
    // The cast yields null unless the device came from the output maker set in SetUp, and MixDue
    // is needed to drive the mix by hand.
    auto* device = dynamic_cast<ALCdevice_null*>(alcGetContextsDevice(alcGetCurrentContext()));
    ASSERT_NE(device, nullptr);
    for (int frame = 0; frame < 45; ++frame) {
        // The clock moves and the due sound is mixed before the step runs, so the first note is
        // taken at 16667 microseconds rather than 0.
        DrivenAudio::Advance(kFrameMicros);
        device->MixDue();
        harness.RunFrames(1);
    }
    // Exactly one note per frame also shows that the start itself ran no Step event.
    ASSERT_EQ(g_notes.size(), 45u);
    // The gain falls while the fade runs and is 0 from the first step past its end.
    for (size_t i = 0; i < g_notes.size(); ++i) {
        SCOPED_TRACE(i);
        const StepNote& note = g_notes[i];
        if (note.sinceFade <= 200000) {
            // Note 10 lies at 11 x 16667 = 183337, giving a gain of about 0.083; note 11 lies at
            // 200004 and takes the other branch. The tight tolerance requires the engine to have
            // ticked at the step's own time: a tick one frame old would be off by about 0.083.
            EXPECT_NEAR(note.gain, 1.0 - static_cast<double>(note.sinceFade) / 200000.0, 1e-4);
            EXPECT_GT(note.gain, 0.0);
        } else {
            EXPECT_EQ(note.gain, 0.0);
        }
    }
    // The voice plays on silently to the end of its half second, then ends.
    EXPECT_TRUE(g_notes[0].playing);
    // Note 20 is at 21 x 16667 = 350007 microseconds, past the fade but before the sound's end, so
    // silence alone must not stop the voice.
    EXPECT_TRUE(g_notes[20].playing);
    EXPECT_FALSE(g_notes.back().playing);
    size_t ended = 0;
    while (ended < g_notes.size() && g_notes[ended].playing) ++ended;
    // Once a step has seen the voice stopped, no later step may see it playing again.
    for (size_t i = ended; i < g_notes.size(); ++i) EXPECT_FALSE(g_notes[i].playing) << i;
    // By the clock, the sound's end falls at note 29, 30 x 16667 = 500010. Three frames of slack
    // allow for the voice's end being noticed a little early or late.
    EXPECT_NEAR(static_cast<double>(g_notes[ended].sinceFade), 500000.0, 3.0 * kFrameMicros);
    harness.End();
}

TEST_F(AudioScriptGame, WithTheEngineOffTheLegacyLayerPlaysTheSoundToItsEnd) {
    // Replaces the table chosen in SetUp, which has to happen before the harness is built.
    TestGameFunctions = kLegacyFunctions;
    TestGame game = JingleGame();
    game.options->useNewAudio = false;
    game.sounds[0].kind = 0;
    game.sounds[0].group = 1;  // preloaded
    RunnerHarness harness(game.Build(), TestGame_Link, {"-headless"});
    ASSERT_TRUE(harness.Started());
    // The legacy Create leaves g_fadeStart alone, so it is set here, before the first step reads
    // it.
    g_fadeStart = DrivenAudio::Now();
    auto* device = dynamic_cast<ALCdevice_null*>(alcGetContextsDevice(alcGetCurrentContext()));
    ASSERT_NE(device, nullptr);
    for (int frame = 0; frame < 45; ++frame) {
        DrivenAudio::Advance(kFrameMicros);
        device->MixDue();
        harness.RunFrames(1);
    }
    ASSERT_EQ(g_notes.size(), 45u);
    EXPECT_TRUE(g_notes[0].playing);
    EXPECT_TRUE(g_notes[20].playing);
    EXPECT_FALSE(g_notes.back().playing);
    // The status event is also sent, once, when the engine is off.
    EXPECT_EQ(g_statusEvents.size(), 1u);
    harness.End();
}

TEST_F(AudioScriptGame, TheStatusEventArrivesOnceAfterEachStartAlsoWithoutAudio) {
    const services_testing::TextMap available = {{"event_type", "audio_system_status"}, {"status", "available"}};
    // The empty string stands for a start with no extra argument and is not passed on. Both starts
    // expect the same "available" status.
    for (const char* audio : {"", "-noaudio"}) {
        g_statusEvents.clear();
        std::vector<std::string> arguments = {"-headless"};
        if (*audio != '\0') arguments.emplace_back(audio);
        RunnerHarness harness(JingleGame().Build(), TestGame_Link, arguments);
        ASSERT_TRUE(harness.Started());
        // Three frames leave room for a repeated event to show up, not just the first.
        harness.RunFrames(3);
        EXPECT_EQ(g_statusEvents, std::vector<services_testing::TextMap>{available}) << audio;
        harness.End();
    }
}

TEST_F(AudioScriptGame, EverySoundBuiltinIsRegisteredOnce) {
    RunnerHarness harness(JingleGame().Build(), TestGame_Link, {"-headless"});
    ASSERT_TRUE(harness.Started());
    std::map<std::string, int32_t> seen;
    // Walks the table filled by the harness's start and counts the entries under each name.
    for (int32_t i = 0; i < Function_Count(); ++i) {
        const char* name = nullptr;
        BuiltinRoutine routine = nullptr;
        int32_t count = 0;
        if (Function_Get(i, name, routine, count)) ++seen[name];
    }
    for (const char* name : {"sound_add", "sound_delete", "audio_delete", "sound_exists", "sound_get_kind",
                             "sound_play", "audio_play_sound", "audio_exists", "cd_play", "MCI_command",
                             "audio_music_is_playing"}) {
        // A name that was never registered reads as 0 and one registered twice as 2, so both fail
        // here.
        EXPECT_EQ(seen[name], 1) << name;
    }
    harness.End();
}

}  // namespace audio_script_game_test
