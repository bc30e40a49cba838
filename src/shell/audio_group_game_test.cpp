// A game whose music lies in an audio group of its own: an object asks for the group to load, and when the load
// event arrives it plays the group's Ogg sound; the mix then holds the sound's decoded samples.

#include <gtest/gtest.h>

#include <fstream>

#include "audio/alc.h"
#include "audio/audio_engine.h"
#include "audio/audio_groups.h"
#include "audio/null/null_device.h"
#include "audio/ogg_decoder.h"
#include "audio/testing/driven_audio.h"
#include "audio/testing/ogg_files.h"
#include "audio/testing/tone.h"
#include "services/testing/map_texts.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"
#include "world/object.h"
#include "world/run_state.h"

namespace audio_group_game_test {

bool g_asked = false;
int32_t g_events = 0;
int32_t g_voice = 0;

void StepLoadsTheGroup(CInstance*, CInstance*) {
    if (!g_asked) g_asked = AudioGroupTable::Load(1);
}

void LoadedPlaysTheSong(CInstance*, CInstance*) {
    const services_testing::TextMap map = services_testing::ReadMap(run::asyncLoad);
    if (map.at("type") != "audiogroup_load" || map.at("group_id") != "1") return;
    ++g_events;
    g_voice = Audio_PlaySimpleSound(0, 1.0, 0);
}

constexpr CompiledFunction kFunctions[] = {
    {"kzl_Object_ObjMusic_Step_0", StepLoadsTheGroup, nullptr},
    {"kzl_Object_ObjMusic_Other_72", LoadedPlaysTheSong, nullptr},
};

TestGame MusicGame() {
    TestGame game;
    game.options = datafile::OptionsInfo{};  // the audio engine is switched on
    datafile::SoundInfo song;
    song.name = "snd_song";
    song.kind = datafile::kSoundDecodeOnLoad;
    song.extension = ".ogg";
    song.fileName = "song.ogg";
    song.group = 1;
    game.sounds = {song};
    game.audioGroups = {"audiogroup_default", "music"};
    game.audio = {ToneWav(440.0f, 22050, 100, 1000)};  // group 0's table; the song's data is in the group file
    datafile::ObjectDefinition object;
    object.name = "ObjMusic";
    object.events = {datafile::ObjectEvent{EVENT_STEP, 0, 0}, datafile::ObjectEvent{EVENT_OTHER, 72, 1}};
    game.objects = {object};
    game.rooms = {TestRoom("room0", {0}, 100001)};
    game.header.roomOrder = {0};
    return game;
}

// The left channel of the whole file, decoded by the decoder alone.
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

// How far mix is from reference scaled by its best gain, at the best lag: the residual's share of the signal.
double Mismatch(const std::vector<int16_t>& mix, const std::vector<int16_t>& reference, size_t count) {
    double best = 1e9;
    for (size_t lag = 0; lag < 256 && lag + count <= mix.size() && count <= reference.size(); ++lag) {
        double cross = 0, self = 0, energy = 0;
        for (size_t i = 0; i < count; ++i) {
            cross += mix[lag + i] * static_cast<double>(reference[i]);
            self += reference[i] * static_cast<double>(reference[i]);
            energy += mix[lag + i] * static_cast<double>(mix[lag + i]);
        }
        if (self == 0 || energy == 0) continue;
        const double gain = cross / self;
        double residual = 0;
        for (size_t i = 0; i < count; ++i) {
            const double d = mix[lag + i] - gain * reference[i];
            residual += d * d;
        }
        best = std::min(best, residual / energy);
    }
    return best;
}

class AudioGroupGame : public testing::Test {
protected:
    void SetUp() override {
        TestGameFunctions = kFunctions;
        g_asked = false;
        g_events = 0;
        g_voice = 0;
        QBOpenAL_SetTestClock(&DrivenAudio::Now);
        QBOpenAL_SetOutputMaker([]() -> ALCdevice_struct* { return new ALCdevice_null; });
        // The group's load ends at the tick after the step that asked for it, however late its thread runs.
        AudioGroupTable::SetLoadsEndAtNextTick(true);
    }
    void TearDown() override {
        AudioGroupTable::SetLoadsEndAtNextTick(false);
        QBOpenAL_SetOutputMaker(nullptr);
        QBOpenAL_SetTestClock(nullptr);
    }
};

TEST_F(AudioGroupGame, TheLoadEventPlaysTheGroupsOggSoundIntoTheMix) {
    // A 48000 Hz file, the null device's rate: the mix holds its samples without resampling.
    const std::vector<uint8_t> ogg = ThemeOgg("message-new-instant.oga");
    if (ogg.empty()) GTEST_SKIP() << kOggMissing;
    MixRecorder recorder;
    RunnerHarness harness(MusicGame().Build(), TestGame_Link, {"-headless"});
    ASSERT_TRUE(harness.Started());
    const std::vector<uint8_t> file = datafile::AudioGroupFile({ogg});
    std::ofstream(harness.Folder() + "/audiogroup1.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    auto* device = dynamic_cast<ALCdevice_null*>(alcGetContextsDevice(alcGetCurrentContext()));
    ASSERT_NE(device, nullptr);
    size_t before = 0;  // the mix up to the frame that played the song
    for (int frame = 0; frame < 400 && g_voice == 0; ++frame) {
        before = recorder.Left().size();
        harness.RunFrames(1);
        DrivenAudio::Advance(33334);
        device->MixDue();
    }
    EXPECT_TRUE(g_asked);
    ASSERT_EQ(g_events, 1);
    ASSERT_GT(g_voice, kAudioVoiceIdBase);
    EXPECT_TRUE(Audio_VoiceIsPlaying(Audio_FindVoice(g_voice)));
    for (int frame = 0; frame < 30; ++frame) {
        harness.RunFrames(1);
        DrivenAudio::Advance(33334);
        device->MixDue();
    }
    EXPECT_EQ(g_events, 1);  // exactly one event per load
    const std::vector<int16_t> all = recorder.Left();
    // The song starts within the first frame's mix; the search for the lag starts a little before its first sound.
    auto start = std::find_if(all.begin() + static_cast<std::ptrdiff_t>(before), all.end(), [](int16_t s) { return s != 0; });
    ASSERT_NE(start, all.end());
    const std::vector<int16_t> mix(start - std::min<std::ptrdiff_t>(64, start - all.begin()), all.end());
    const std::vector<int16_t> decoded = DecodedLeft(ogg);
    const size_t compared = std::min<size_t>(decoded.size(), 20000);
    ASSERT_GT(compared, 4000u);
    ASSERT_GT(mix.size(), compared + 256);
    EXPECT_LT(Mismatch(mix, decoded, compared), 0.01);
    harness.End();
}

}  // namespace audio_group_game_test
