// Recording: the capture-device list, starting and stopping, and captured sound delivered as a recording event
// whose buffer is freed with it unless a sound still plays from it.

#include "audio/audio_recording.h"

#include <gtest/gtest.h>

#include "audio/audio_buffer_sounds.h"
#include "audio/audio_engine.h"
#include "audio/testing/engine_sounds.h"
#include "audio/testing/fake_capture.h"
#include "audio/testing/tone.h"
#include "buffers/buffer_manager.h"
#include "core/ibuffer.h"
#include "core/testing/wait_until.h"
#include "ds/ds_map.h"
#include "ds/testing/replaced_maps.h"
#include "files/async_request.h"
#include "services/testing/map_texts.h"

namespace audio_recording_test {

using services_testing::TextMap;

float Signal(int64_t frame, int32_t channel) {
    return static_cast<float>((frame % 1000) * (channel + 1)) * 0.0005f - 0.4f;
}

// A 48000 Hz stereo frame becomes one sample: every third frame, its channels averaged.
int16_t StereoSample(int64_t frame) {
    return static_cast<int16_t>((Signal(frame, 0) * 32767.0f + Signal(frame, 1) * 32767.0f) * 0.5f);
}

struct Recorded {
    TextMap values;
    std::vector<int16_t> samples;
    int32_t soundMade = -1;
};
std::vector<Recorded> g_recorded;
bool g_keepPlaying = false;
// When set, the event destroys async_load and makes a map of its own, which takes the freed handle.
bool g_replaceMap = false;
std::vector<int32_t> g_replaced, g_gameMaps;

void Collect(int32_t subtype, int32_t map) {
    if (subtype != kAudioRecordingEventSubtype) return;
    Recorded r{services_testing::ReadMap(map), {}, -1};
    const int32_t buffer = std::stoi(r.values.at("buffer_id"));
    const IBuffer* data = Buffer_Get(buffer);
    const auto* samples = reinterpret_cast<const int16_t*>(data->data);
    r.samples.assign(samples, samples + data->usedSize / 2);
    if (g_keepPlaying) r.soundMade = Audio_CreateBufferSound(buffer, kBufferS16, 16000, 0, 0, kAudioMono);
    if (g_replaceMap) {
        g_replaced = {map};
        g_gameMaps = ds_testing::ReplaceMaps(g_replaced);
    }
    g_recorded.push_back(r);
}

class AudioRecordingTest : public ::testing::Test {
protected:
    void SetUp() override {
        AsyncRequests_Clear();  // what an earlier test's engine posted as it shut down
        g_recorded.clear();
        g_keepPlaying = false;
        g_replaceMap = false;
        AsyncRequests_SetEventHandler(Collect);
        ASSERT_TRUE(engine.Load({WavSound("snd_tone", 0)}, {ToneWav(440.0f, 22050, 2205, 8000)}));
    }
    void TearDown() override {
        AsyncRequests_Clear();
        AsyncRequests_SetEventHandler(nullptr);
        Buffer_FreeAll();
    }
    // Frames until a recording event arrives (the capture thread takes the packets meanwhile).
    static bool TickUntilRecorded() {
        return core_testing::WaitUntil([] {
            Audio_Tick();
            AsyncRequests_Deliver();
            return !g_recorded.empty();
        });
    }

    FakeCaptureProvider provider;
    EngineSounds engine;
};

TEST_F(AudioRecordingTest, CapturedSoundArrivesOnceMoreThanATenthOfASecondWaits) {
    ASSERT_EQ(Audio_RefreshRecorders(), 1);
    EXPECT_EQ(services_testing::ReadMap(Audio_RecorderInfo(0)),
              (TextMap{{"name", "Test Microphone"}, {"index", "0"}, {"data_format", "4"}, {"sample_rate", "16000"},
                       {"channels", "0"}}));
    testing::internal::CaptureStdout();
    EXPECT_EQ(Audio_RecorderInfo(1), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "audio_get_recorder_info: device 1 no longer attached\n");
    ASSERT_EQ(Audio_StartRecording(0), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(Audio_StartRecording(0), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "audio_start_recording: device 0 already recording\n");

    provider.Queue(4803, Signal);  // 1601 samples at 16000 Hz
    ASSERT_TRUE(TickUntilRecorded());
    ASSERT_EQ(g_recorded.size(), 1u);
    const Recorded& r = g_recorded[0];
    EXPECT_EQ(r.values.at("channel_index"), "0");
    EXPECT_EQ(r.values.at("data_len"), "3202");
    ASSERT_EQ(r.samples.size(), 1601u);
    EXPECT_EQ(r.samples[1234], StereoSample(3 * 1234));
    EXPECT_EQ(Buffer_Get(std::stoi(r.values.at("buffer_id"))), nullptr);  // freed with its event

    EXPECT_EQ(Audio_StopRecording(0), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(Audio_StopRecording(0), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "audio_stop_recording : recorder 0 is not currently recording\n");
}

TEST_F(AudioRecordingTest, ARecordingsBufferOutlivesItsEventWhileASoundPlaysFromIt) {
    Audio_RefreshRecorders();
    ASSERT_EQ(Audio_StartRecording(0), 0);
    g_keepPlaying = true;
    provider.Queue(6000, Signal);
    ASSERT_TRUE(TickUntilRecorded());
    const int32_t buffer = std::stoi(g_recorded[0].values.at("buffer_id"));
    ASSERT_GE(g_recorded[0].soundMade, kBufferSoundIdBase);
    ASSERT_NE(Buffer_Get(buffer), nullptr);
    EXPECT_EQ(Buffer_Get(buffer)->refCount, 1);
    EXPECT_EQ(Audio_FreeBufferSound(g_recorded[0].soundMade), 1);
}

// After the event the delivery destroys the map made for it, and the recording's cleanup does not destroy it again:
// neither destroys the game's map that took its handle.
TEST_F(AudioRecordingTest, AMapTheGameMakesInTheRecordingEventOutlivesTheEventsMap) {
    Audio_RefreshRecorders();
    ASSERT_EQ(Audio_StartRecording(0), 0);
    g_replaceMap = true;
    provider.Queue(4803, Signal);
    ASSERT_TRUE(TickUntilRecorded());
    EXPECT_EQ(Audio_StopRecording(0), 0);
    ASSERT_EQ(g_gameMaps.size(), 1u);
    ASSERT_EQ(g_gameMaps, g_replaced) << "the game's map took the handle";
    EXPECT_TRUE(ds_testing::GameMapsKept(g_gameMaps));
}

// The map a recording was posted with, while its event waits for the stage; -1 when none waits.
int32_t WaitingRecordingMap() {
    NamedMutexLock lock(DsMutex());
    for (int32_t handle = 0; handle < dsMaps.length; ++handle) {
        if (services_testing::ReadMap(handle).count("channel_index") != 0) return handle;
    }
    return -1;
}

std::vector<int32_t> g_eventMaps;
void CollectMap(int32_t subtype, int32_t map) {
    if (subtype == kAudioRecordingEventSubtype) g_eventMaps.push_back(map);
}

// Before its stage the game destroys a waiting recording's map (through a handle it kept from a map gone since) and
// makes one of its own, which takes the freed handle: the event goes out without a map, and the game's map is left
// alone.
TEST_F(AudioRecordingTest, ARecordingMapTheGameReplacedBeforeItsEventIsNeitherGivenNorDestroyed) {
    Audio_RefreshRecorders();
    ASSERT_EQ(Audio_StartRecording(0), 0);
    provider.Queue(4803, Signal);
    int32_t waiting = -1;
    ASSERT_TRUE(core_testing::WaitUntil([&] {
        Audio_Tick();
        return (waiting = WaitingRecordingMap()) >= 0;
    }));
    EXPECT_EQ(Audio_StopRecording(0), 0);
    const std::vector<int32_t> game = ds_testing::ReplaceMaps({waiting});
    ASSERT_EQ(game, std::vector<int32_t>{waiting}) << "the game's map took the handle";
    g_eventMaps.clear();
    AsyncRequests_SetEventHandler(CollectMap);
    AsyncRequests_Deliver();
    EXPECT_EQ(g_eventMaps, std::vector<int32_t>{-1}) << "the event's own map is gone";
    EXPECT_TRUE(ds_testing::GameMapsKept(game));
}

TEST_F(AudioRecordingTest, WithoutDevicesNothingStarts) {
    provider.names.clear();
    EXPECT_EQ(Audio_RefreshRecorders(), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(Audio_StartRecording(0), -1);
    EXPECT_EQ(Audio_StartRecording(2), -1);
    EXPECT_EQ(Audio_RecorderInfo(-1), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "audio_start_recording: device 0 not available\naudio_start_recording: device 2 out of range\n"
              "audio_get_recorder_info: device -1 not available\n");
}

}  // namespace audio_recording_test
