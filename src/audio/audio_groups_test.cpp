// Audio groups: the table from AGRP, loading a group's file on the load thread with progress and one asynchronous
// event, refusing damaged files, and unloading once no voice plays the group.

#include "audio/audio_groups.h"

#include <gtest/gtest.h>

#include <cstring>

#include "audio/audio_engine.h"
#include "audio/testing/engine_sounds.h"
#include "audio/testing/tone.h"
#include "core/worker_thread.h"
#include "files/async_request.h"
#include "files/testing/temp_sandbox.h"
#include "services/testing/map_texts.h"
#include "sound_writer.h"

namespace audio_groups_test {

using services_testing::TextMap;

struct Event {
    int32_t subtype;
    TextMap values;
};
// Global because the event handler is a plain function without a context; SetUp empties it for
// each test.
std::vector<Event> g_events;

// The map is read into text during the event, so a test can compare the values after the delivery
// is over.
void Collect(int32_t subtype, int32_t map) { g_events.push_back({subtype, services_testing::ReadMap(map)}); }

std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Sound 0 is in group 0, and sounds 1 to 3 are entries 0 to 2 of group 1. The tests rely on this
// layout when they damage single words of the group file.
class AudioGroupsTest : public ::testing::Test {
protected:
    void SetUp() override {
        AsyncRequests_Clear();  // what an earlier test's engine posted as it shut down
        g_events.clear();
        AsyncRequests_SetEventHandler(Collect);
        tone = ToneWav(440.0f, 22050, 2205, 8000);
        ASSERT_TRUE(engine.Load({WavSound("snd_main", 0), WavSound("snd_b", 0, 1), WavSound("snd_c", 1, 1),
                                 WavSound("snd_d", 2, 1)},
                                {tone}, {"audiogroup_default", "music"}));
    }
    void TearDown() override {
        // Drops undelivered events and takes the handler back, so nothing from this test reaches
        // the next one.
        AsyncRequests_Clear();
        AsyncRequests_SetEventHandler(nullptr);
    }
    void PutGroupFile(const std::vector<uint8_t>& bytes) { sandbox.PutGameFile("audiogroup1.dat", Text(bytes)); }
    // Loads group 1 from a good file and waits for its thread; the frame's update then marks it loaded.
    void LoadGroupOne() {
        PutGroupFile(datafile::AudioGroupFile({tone, tone, tone}));
        testing::internal::CaptureStdout();
        // A failed ASSERT returns from this helper only; the calling test would carry on.
        ASSERT_TRUE(AudioGroupTable::Load(1));
        AudioGroupTable::Get(1)->thread->Join();
        Audio_Tick();
        // The output is compared whole, so a state written twice fails as well.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Audio group 1 -> Loading...\nAudio group 1 -> Loaded\n");
    }

    // Declared before the engine, so it is constructed earlier and destroyed later.
    TempSandbox sandbox;
    std::vector<uint8_t> tone;
    EngineSounds engine;
};

TEST_F(AudioGroupsTest, GroupZeroIsAlwaysLoadedAndOtherGroupsRefusePlaysUntilLoaded) {
    EXPECT_EQ(AudioGroupTable::Count(), 2);
    EXPECT_STREQ(AudioGroupTable::GetName(1), "music");
    EXPECT_STREQ(AudioGroupTable::GetName(2), "<undefined>");
    EXPECT_EQ(AudioGroupTable::Get(1)->soundCount, 3);
    // The group's list keeps the engine's order: its third place holds sound 3.
    EXPECT_EQ(AudioGroupTable::Get(1)->sounds[2], Audio_GetSound(3));
    // Load refuses group 0 although it counts as loaded, since it has no group file.
    EXPECT_FALSE(AudioGroupTable::Load(0));
    EXPECT_TRUE(AudioGroupTable::IsLoaded(0));
    EXPECT_EQ(AudioGroupTable::GetProgress(0), 100.0);
    EXPECT_FALSE(AudioGroupTable::IsLoaded(1));
    EXPECT_EQ(AudioGroupTable::GetProgress(1), 0.0);
    // A number that names no group gives 0 and no error.
    EXPECT_EQ(AudioGroupTable::GetProgress(7), 0.0);
    EXPECT_GT(Audio_PlaySimpleSound(0, 1.0, 0), kAudioVoiceIdBase);
    testing::internal::CaptureStdout();
    // The two play calls refuse with different values, -1 and 0, but write the same line.
    EXPECT_EQ(Audio_PlaySimpleSound(1, 1.0, 0), -1);
    EXPECT_EQ(Audio_PlaySoundAt(1, 0, 0, 0, 1, 2, 1, 0, 1.0), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "snd_b: Audio Group 1 is not loaded\nsnd_b: Audio Group 1 is not loaded\n");
}

TEST_F(AudioGroupsTest, MissingOrDamagedFilesLeaveTheGroupUnloaded) {
    testing::internal::CaptureStdout();
    // No group file has been put in place yet, so this takes the missing-file path.
    EXPECT_FALSE(AudioGroupTable::Load(1));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failed to load audiogroup1.dat\n");

    const std::vector<uint8_t> good = datafile::AudioGroupFile({tone, tone, tone});
    // Takes the bytes by value, so every case damages a fresh copy and the good file stays whole.
    auto word = [](std::vector<uint8_t> bytes, size_t at, uint32_t value) {
        std::memcpy(&bytes[at], &value, 4);
        return bytes;
    };
    // The entry offsets begin at byte 20, so the third one lies at 20 + 4 * 2 = 28. Its value is
    // the place of that entry's length word.
    uint32_t third;
    std::memcpy(&third, &good[28], 4);
    // Each case fails a different test of WellFormed. A count of 2 leaves entry 2 outside the
    // table, 19 bytes are one short of the head, and a length as large as the whole file cannot
    // fit behind its own offset.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"another tag", [&] { auto b = good; std::memcpy(&b[8], "AUDX", 4); return b; }()},
        {"a chunk size of 0", word(good, 12, 0)},
        {"a chunk past the file", word(good, 12, static_cast<uint32_t>(good.size()))},
        {"fewer than 20 bytes", std::vector<uint8_t>(good.begin(), good.begin() + 19)},
        {"an entry number past the count", word(good, 16, 2)},
        {"an offset past the file", word(good, 28, static_cast<uint32_t>(good.size()))},
        {"a length past the file", word(good, third, static_cast<uint32_t>(good.size()))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PutGroupFile(c.bytes);
        AudioGroupTable::Get(1)->lastFailure = AudioGroupFailure::kNone;  // each case as the first refusal
        testing::internal::CaptureStdout();
        EXPECT_FALSE(AudioGroupTable::Load(1));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Format error loading audiogroup1.dat\n");
        EXPECT_EQ(AudioGroupTable::Get(1)->state, kAudioGroupUnloaded);
        // A refused file must not stay with the group, or a later load would overwrite the pointer
        // to it.
        EXPECT_EQ(AudioGroupTable::Get(1)->fileData, nullptr);
    }
}

// A game asks for a group every step until it loads: each reason is written once, and again after a good load.
TEST_F(AudioGroupsTest, ARefusedLoadIsWrittenOnceUntilItsReasonChanges) {
    // Captures the output of all the calls together, so one expected line for three calls means
    // the other two were silent.
    auto attempts = [](int count) {
        testing::internal::CaptureStdout();
        for (int i = 0; i < count; ++i) EXPECT_FALSE(AudioGroupTable::Load(1));
        return testing::internal::GetCapturedStdout();
    };
    EXPECT_EQ(attempts(3), "Failed to load audiogroup1.dat\n");
    // Nineteen bytes are too short for the head, so the reason changes from missing file to format
    // error and is written anew.
    PutGroupFile(std::vector<uint8_t>(19, 0));
    EXPECT_EQ(attempts(3), "Format error loading audiogroup1.dat\n");
    // The good load sets the remembered reason back to none. Without that, the format error at the
    // end would match the earlier one and print nothing.
    LoadGroupOne();
    ASSERT_TRUE(AudioGroupTable::Unload(1));
    // One tick is enough here, as the test has played no sound of the group.
    Audio_Tick();
    ASSERT_EQ(AudioGroupTable::Get(1)->state, kAudioGroupUnloaded);
    PutGroupFile(std::vector<uint8_t>(19, 0));
    EXPECT_EQ(attempts(2), "Format error loading audiogroup1.dat\n");
}

TEST_F(AudioGroupsTest, ALoadPreparesTheSoundsOnItsThreadAndPostsOneEvent) {
    LoadGroupOne();
    EXPECT_FALSE(AudioGroupTable::Load(1));  // already loaded
    EXPECT_TRUE(AudioGroupTable::IsLoaded(1));
    EXPECT_EQ(AudioGroupTable::GetProgress(1), 100.0);
    AsyncRequests_Deliver();
    // A second tick and delivery show that a group already loaded does not post its event again.
    Audio_Tick();
    AsyncRequests_Deliver();
    ASSERT_EQ(g_events.size(), 1u);
    EXPECT_EQ(g_events[0].subtype, 72);
    EXPECT_EQ(g_events[0].values, (TextMap{{"type", "audiogroup_load"}, {"group_id", "1"}}));
    // The worker has prepared the sound; after an unload this field is -1.
    EXPECT_GT(Audio_GetSound(3)->alBuffer, 0);
    EXPECT_GT(Audio_PlaySimpleSound(3, 1.0, 0), kAudioVoiceIdBase);
}

TEST_F(AudioGroupsTest, WhenLoadsEndAtTheNextTickTheTickWaitsForTheThread) {
    PutGroupFile(datafile::AudioGroupFile({tone, tone, tone}));
    AudioGroupTable::SetLoadsEndAtNextTick(true);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(AudioGroupTable::Load(1));
    // The test does not join the thread itself: the tick has to wait for it, however slowly the
    // load runs.
    Audio_Tick();
    // The setting is shared by the whole process, so it is put back before the checks.
    AudioGroupTable::SetLoadsEndAtNextTick(false);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Audio group 1 -> Loading...\nAudio group 1 -> Loaded\n");
    EXPECT_TRUE(AudioGroupTable::IsLoaded(1));
}

TEST_F(AudioGroupsTest, ProgressStepsInWholePercentUnderTheThreadsLock) {
    // This group stands outside the table. Its thread is not started and serves only for the lock
    // that StepProgress takes.
    AudioGroup group;
    group.soundCount = 3;
    group.thread = std::make_unique<WorkerThread>();
    std::vector<int32_t> seen = {group.progress};
    for (int i = 0; i < 3; ++i) {
        group.StepProgress();
        seen.push_back(group.progress);
    }
    // One of three gives 100 / 3 = 33, two give 200 / 3 = 66 and the last gives exactly 100, so
    // rounding down does not keep the end from being reached.
    EXPECT_EQ(seen, (std::vector<int32_t>{0, 33, 66, 100}));
}

TEST_F(AudioGroupsTest, UnloadingWaitsForTheGroupsVoicesAndThenLetsGoOfTheData) {
    LoadGroupOne();
    // Sound 2 belongs to group 1, so its voice keeps the group in use.
    const int32_t voice = Audio_PlaySimpleSound(2, 1.0, 1);
    ASSERT_GT(voice, kAudioVoiceIdBase);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(AudioGroupTable::Unload(1));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Audio group 1 -> Unloading...\n");
    EXPECT_EQ(Audio_FindVoice(voice), nullptr);  // stopping silently
    Audio_Tick();
    // The voice can no longer be found by its id but still counts as using the group, so the file
    // has to stay after the first tick.
    EXPECT_EQ(AudioGroupTable::Get(1)->state, kAudioGroupUnloading);
    // Between the two states both requests are refused: the group is neither unloaded nor loaded.
    EXPECT_FALSE(AudioGroupTable::Load(1));
    EXPECT_FALSE(AudioGroupTable::Unload(1));
    testing::internal::CaptureStdout();
    // Further ticks let the voice come to its end. The change is written once, however many ticks
    // follow it.
    for (int i = 0; i < 3; ++i) Audio_Tick();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Audio group 1 -> Unloaded\n");
    EXPECT_EQ(AudioGroupTable::Get(1)->state, kAudioGroupUnloaded);
    EXPECT_EQ(AudioGroupTable::GetProgress(1), 0.0);
    const AudioSound& sound = *Audio_GetSound(2);
    // The sound's pointer led into the group file, which is freed by now, so it has to be null.
    EXPECT_EQ(sound.data, nullptr);
    EXPECT_EQ(sound.alBuffer, -1);
    LoadGroupOne();  // and it loads again, on the same thread wrapper
}

}  // namespace audio_groups_test
