// Buffer sounds, play queues and streams: their ids, the checks on their arguments, the script buffer's reference
// count, queued buffers reported as they finish, and streams that keep their slots.

#include "audio/audio_buffer_sounds.h"

#include <gtest/gtest.h>

#include <functional>

#include "audio/al.h"
#include "audio/audio_engine.h"
#include "audio/testing/engine_sounds.h"
#include "audio/testing/tone.h"
#include "buffers/buffer_manager.h"
#include "core/ibuffer.h"
#include "core/resource_hold.h"
#include "core/testing/raised_errors.h"
#include "files/async_request.h"
#include "files/testing/temp_sandbox.h"
#include "services/testing/map_texts.h"

namespace audio_buffer_sounds_test {

using services_testing::TextMap;

// Playback events in the order of delivery. It is global because the event handler is a plain
// function.
std::vector<TextMap> g_events;

// Events of other subtypes are ignored, so the counts in the tests cover playback events alone.
void Collect(int32_t subtype, int32_t map) {
    if (subtype == kAudioPlaybackEventSubtype) g_events.push_back(services_testing::ReadMap(map));
}

// Gives each test a newly loaded engine with one WAV sound, id 0, and an empty event list. The
// tables start empty, which is why tests can expect the ids 100000, 200000 and 300000.
class AudioBufferSoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        AsyncRequests_Clear();  // what an earlier test's engine posted as it shut down
        g_events.clear();
        AsyncRequests_SetEventHandler(Collect);
        ASSERT_TRUE(engine.Load({WavSound("snd_tone", 0)}, {ToneWav(440.0f, 22050, 2205, 8000)}));
    }
    void TearDown() override {
        AsyncRequests_Clear();
        AsyncRequests_SetEventHandler(nullptr);
        // Runs before the engine member is destroyed, so the engine shuts down with the script
        // buffers already gone. Freeing a buffer sound therefore has to cope with a buffer id that
        // finds nothing.
        Buffer_FreeAll();
    }
    // A script buffer holding bytes bytes of a quiet 16-bit signal.
    static int32_t FilledBuffer(int32_t bytes) {
        const int32_t buffer = Buffer_Create(bytes, 1, 1);
        std::vector<uint8_t> data(static_cast<size_t>(bytes));
        // Low byte 0 and high byte 16 make every little-endian sample 16 * 256 = 4096.
        for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i % 2 == 0 ? 0 : 16);
        // Writing is what makes the bytes count as used; a buffer that was merely created would be
        // refused as empty.
        Buffer_WriteRawToIndex(buffer, data.data(), bytes);
        return buffer;
    }
    // Mixes a tenth of a second, then one frame of the engine and the asynchronous stage.
    void Frame() {
        // The order matters: the clock moves first so that the device has a tenth of a second due,
        // the mix finishes buffers, the tick collects them and posts events, and the delivery
        // hands those to Collect. All four steps are needed for an event to show up within one
        // frame.
        DrivenAudio::Advance(100000);
        engine.audio.Device().MixDue();
        Audio_Tick();
        AsyncRequests_Deliver();
    }

    EngineSounds engine;
};

// Follows two sounds over one script buffer through creation, clamping, freeing and reuse of an
// id.
TEST_F(AudioBufferSoundsTest, IdsAreReusedAndRatesAreHeldInsideTheirRange) {
    const int32_t buffer = FilledBuffer(192000);
    // The length of 0 takes the whole buffer; the rate of 500 is raised to 1000.
    EXPECT_EQ(Audio_CreateBufferSound(buffer, kBufferS16, 500, 0, 0, kAudioMono), 100000);
    EXPECT_EQ(Audio_CreateBufferSound(buffer, kBufferS16, 96000, 0, 0, kAudioStereo), 100001);
    EXPECT_EQ(Audio_GetSound(100000)->sampleRate, 1000);
    EXPECT_EQ(Audio_GetSound(100001)->sampleRate, 48000);
    EXPECT_FLOAT_EQ(Audio_GetSound(100001)->length, 1.0f);  // 192000 bytes of 16-bit stereo at 48000 Hz
    EXPECT_EQ(Audio_GetSound(100001)->channels, 2);
    // Each of the two sounds holds its own reference to the shared buffer.
    EXPECT_EQ(Buffer_Get(buffer)->refCount, 2);
    EXPECT_EQ(Audio_FreeBufferSound(100000), 1);
    // The slot is already empty, so the second free returns 0 and must not lower the count again.
    EXPECT_EQ(Audio_FreeBufferSound(100000), 0);
    EXPECT_EQ(Buffer_Get(buffer)->refCount, 1);
    // The lowest free slot is taken although 100001 is still alive.
    EXPECT_EQ(Audio_CreateBufferSound(buffer, kBufferU8, 8000, 0, 0, kAudio3D), 100000);
    EXPECT_GT(Audio_PlaySimpleSound(100000, 1.0, 0), kAudioVoiceIdBase);
}

// Freed within a hold, as game code run in the middle of a built-in frees it, a buffer sound or a play queue is
// named by nothing at once while its record, with a buffer sound's library buffer, stays until the hold ends; the
// next one of the kind takes the id as a record of its own.
TEST_F(AudioBufferSoundsTest, FreedWithinAHoldTheRecordStaysUntilTheHoldEnds) {
    const int32_t buffer = FilledBuffer(1000);
    // Both kinds go through the same steps, each with its own make and free function; the rate of
    // 2000 lies inside the limits and so identifies the record later.
    const struct {
        const char* what;
        std::function<int32_t()> make;
        int32_t (*free)(int32_t);
    } kinds[] = {
        {"buffer sound", [buffer] { return Audio_CreateBufferSound(buffer, kBufferU8, 2000, 0, 0, kAudioMono); },
         Audio_FreeBufferSound},
        {"play queue", [] { return Audio_CreatePlayQueue(kBufferU8, 2000, kAudioMono); }, Audio_FreePlayQueue},
    };
    // Creating a play queue prints its id, which would otherwise clutter the test output.
    testing::internal::CaptureStdout();
    for (const auto& kind : kinds) {
        const int32_t id = kind.make();
        AudioSound* record = Audio_GetSound(id);
        ASSERT_NE(record, nullptr) << kind.what;
        // Copied now because the record is gone once the hold ends. For a play queue it is -1,
        // which is never a library buffer.
        const int32_t libraryBuffer = record->alBuffer;
        {
            ResourceHold hold;
            const HeldResource<AudioSound> held(id, record);
            EXPECT_EQ(kind.free(id), 1);
            EXPECT_EQ(Audio_GetSound(id), nullptr) << kind.what;
            // Reading through the old pointer shows that the record outlives its slot for as long
            // as the hold lasts.
            EXPECT_EQ(record->sampleRate, 2000) << kind.what;
            EXPECT_EQ(alIsBuffer(libraryBuffer), libraryBuffer > 0) << kind.what;
            EXPECT_EQ(kind.make(), id) << kind.what;
            // The id now names the replacement, so the held pair must come back as null and not as
            // the new record.
            EXPECT_EQ(held.Live(Audio_GetSound), nullptr) << kind.what;
            // The replacement is freed too, so that both records are waiting and the next kind
            // starts with an empty table.
            EXPECT_EQ(kind.free(id), 1);
            EXPECT_TRUE(Resource_RetiredWaiting());
        }
        EXPECT_FALSE(Resource_RetiredWaiting());
        EXPECT_FALSE(alIsBuffer(libraryBuffer)) << kind.what;
    }
    (void)testing::internal::GetCapturedStdout();
    // Two buffer sounds were made over this buffer and both were freed; play queues take no
    // reference.
    EXPECT_EQ(Buffer_Get(buffer)->refCount, 0);
}

// The buffer has 1000 used bytes, and at 1000 Hz in 8-bit mono each byte lasts a millisecond, so
// lengths in seconds can be read off directly.
TEST_F(AudioBufferSoundsTest, OffsetsAndLengthsAreCheckedAgainstTheWrittenBytes) {
    const int32_t buffer = FilledBuffer(1000);
    const int32_t fromStart = Audio_CreateBufferSound(buffer, kBufferU8, 1000, -5, 0, kAudioMono);
    EXPECT_FLOAT_EQ(Audio_GetSound(fromStart)->length, 1.0f);  // offset -5 is 0; length 0 is the rest
    const int32_t tail = Audio_CreateBufferSound(buffer, kBufferU8, 1000, 500, 0, kAudioMono);
    EXPECT_FLOAT_EQ(Audio_GetSound(tail)->length, 0.5f);
    const int32_t empty = Buffer_Create(64, 1, 1);
    testing::internal::CaptureStdout();
    // 600 + 401 is 1001, one byte past the end.
    EXPECT_EQ(Audio_CreateBufferSound(buffer, kBufferU8, 1000, 600, 401, kAudioMono), -1);
    EXPECT_EQ(Audio_CreateBufferSound(buffer, kBufferU8, 1000, 600, -1, kAudioMono), -1);
    EXPECT_EQ(Audio_CreateBufferSound(999, kBufferU8, 1000, 0, 0, kAudioMono), -1);
    EXPECT_EQ(Audio_CreateBufferSound(empty, kBufferU8, 1000, 0, 0, kAudioMono), -1);
    // The message about too little data ends without a line break, so the first two and the start
    // of the third run together.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "audio_create_buffer_sound: not enough data in buffer to create sound with offset 600 length 401"
              "audio_create_buffer_sound: not enough data in buffer to create sound with offset 600 length -1"
              "audio_create_buffer_sound: Invalid buffer id: 999\n"
              "audio_create_buffer_sound: not queueing data, buffer " +
                  std::to_string(empty) + " is empty\n");
    RaisedErrors errors;
    testing::internal::CaptureStdout();
    // Format 2 lies between the two accepted codes, 1 and 4, so a plain range check would let it
    // through.
    EXPECT_EQ(Audio_CreateBufferSound(buffer, 2, 1000, 0, 0, kAudioMono), -1);
    EXPECT_EQ(Audio_CreateBufferSound(buffer, kBufferU8, 1000, 0, 0, 3), -1);
    EXPECT_EQ(Audio_CreatePlayQueue(kBufferS16, 1000, 5), -1);
    EXPECT_EQ(Audio_CreatePlayQueue(3, 1000, kAudioMono), -1);
    const std::string shown = testing::internal::GetCapturedStdout();
    for (const char* text : {"audio_create_buffer_sound: unsupported format (use buffer_u8,buffer_s16)",
                             "audio_create_buffer_sound: channels should be audio_mono, audio_stereo, or audio_3d",
                             "audio_create_play_queue: channels should be audio_mono, audio_stereo, or audio_3d",
                             "audio_create_play_queue: unsupported format (use buffer_u8,buffer_s16)"}) {
        EXPECT_NE(shown.find(text), std::string::npos) << text;
    }
    // The two sounds made at the top are the only holders; none of the refused calls left a
    // reference behind.
    EXPECT_EQ(Buffer_Get(buffer)->refCount, 2);
}

// Each buffer holds 1600 bytes of 16-bit mono at 8000 Hz: 800 samples, or a tenth of a second, the
// same as one Frame.
TEST_F(AudioBufferSoundsTest, QueuedBuffersAreReportedOneByOneAsTheyFinish) {
    testing::internal::CaptureStdout();
    const int32_t queue = Audio_CreatePlayQueue(kBufferS16, 8000, kAudioMono);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "create queue 200000\n");
    const int32_t buffers[] = {FilledBuffer(1600), FilledBuffer(1600), FilledBuffer(1600)};
    const int32_t voice = Audio_QueueSound(queue, buffers[0], 0, 0);
    ASSERT_GT(voice, kAudioVoiceIdBase);
    // Further buffers join the voice taken by the first call, so the id does not change.
    EXPECT_EQ(Audio_QueueSound(queue, buffers[1], 0, 0), voice);
    EXPECT_EQ(Audio_QueueSound(queue, buffers[2], 0, 0), voice);
    EXPECT_EQ(Buffer_Get(buffers[0])->refCount, 1);  // the buffer cannot be deleted while it is queued
    Frame();
    EXPECT_TRUE(g_events.empty());  // queueing does not start the queue
    const int32_t played = Audio_PlaySimpleSound(queue, 1.0, 0);
    ASSERT_GT(played, kAudioVoiceIdBase);
    EXPECT_EQ(Audio_PlaySimpleSound(queue, 1.0, 0), -1);  // already playing
    // Six frames for three buffers leave room for events that come a frame or more late; the loop
    // ends as soon as all three are in.
    for (int i = 0; i < 6 && g_events.size() < 3; ++i) {
        const size_t before = g_events.size();
        Frame();
        EXPECT_LE(g_events.size(), before + 1);  // a tenth of a second finishes at most one buffer
    }
    ASSERT_EQ(g_events.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        // Events arrive in queueing order and name the script buffer, not the buffer sound made
        // from it.
        EXPECT_EQ(g_events[i], (TextMap{{"queue_id", "200000"},
                                        {"buffer_id", std::to_string(buffers[i])},
                                        {"queue_shutdown", "0"}}));
        EXPECT_EQ(Buffer_Get(buffers[i])->refCount, 0);
    }
    EXPECT_EQ(Audio_GetSound(100000), nullptr);  // each finished buffer sound was freed
}

// The queue is never played, so its buffers can finish solely through the play and stop inside
// Audio_FreePlayQueue.
TEST_F(AudioBufferSoundsTest, FreeingAQueueReportsItsRemainingBuffersAsAShutDown) {
    const int32_t queue = Audio_CreatePlayQueue(kBufferS16, 8000, kAudioMono);
    const int32_t buffer = FilledBuffer(1600);
    Audio_QueueSound(queue, buffer, 0, 0);
    // The same script buffer is queued twice, making two buffer sounds and two references, so two
    // events and a count of 0 are expected.
    Audio_QueueSound(queue, buffer, 0, 0);
    EXPECT_EQ(Audio_FreePlayQueue(queue), 1);
    EXPECT_EQ(Audio_FreePlayQueue(queue), 0);
    // Freeing the queue just posts the events; Collect sees them when they are delivered.
    AsyncRequests_Deliver();
    ASSERT_EQ(g_events.size(), 2u);
    EXPECT_EQ(g_events[1].at("queue_shutdown"), "1");
    EXPECT_EQ(Buffer_Get(buffer)->refCount, 0);
}

TEST_F(AudioBufferSoundsTest, AQueueThatFindsNoVoiceFailsAndFreesTheSoundItMade) {
    // Fills every source with a sound played at 50, above the 10 a queue asks for, so that no
    // voice can be had for the queue.
    for (int32_t i = 0; i < Audio_SourceCount(); ++i) ASSERT_GT(Audio_PlaySimpleSound(0, 50.0, 1), 0);
    const int32_t queue = Audio_CreatePlayQueue(kBufferS16, 8000, kAudioMono);
    const int32_t buffer = FilledBuffer(1600);
    EXPECT_EQ(Audio_QueueSound(queue, buffer, 0, 0), -1);
    // The buffer sound is made before the voice is looked for, so the failing call has to undo it
    // along with its reference.
    EXPECT_EQ(Audio_GetSound(100000), nullptr);
    EXPECT_EQ(Buffer_Get(buffer)->refCount, 0);
    testing::internal::CaptureStdout();
    // The table has one slot, so slot 5 does not exist, and the call ends before any buffer sound
    // is made.
    EXPECT_EQ(Audio_QueueSound(200005, buffer, 0, 0), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "audio_queue_buffer_sound : Invalid queue id: 200005\n");
}

TEST_F(AudioBufferSoundsTest, DestroyedStreamsKeepTheirSlotsForGood) {
    TempSandbox sandbox;
    // The contents do not matter: creating a stream looks for the file without reading it.
    sandbox.PutGameFile("music.ogg", "not really ogg");
    testing::internal::CaptureStdout();
    EXPECT_EQ(Audio_CreateStream("music.ogg"), 300000);
    // A failed creation takes no slot, which the id 300001 at the end confirms.
    EXPECT_EQ(Audio_CreateStream("missing.ogg"), -1);
    EXPECT_EQ(Audio_DestroyStream(123), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "create stream 300000\naudio_create_stream : could not file file 'missing.ogg'\n"
              "audio_destroy_stream : Invalid stream id: 123\n");
    const AudioSound* stream = Audio_GetSound(300000);
    ASSERT_NE(stream, nullptr);
    EXPECT_TRUE(stream->streamed);
    EXPECT_EQ(stream->streamPath, sandbox.GameFolder() + "music.ogg");
    EXPECT_EQ(Audio_DestroyStream(300000), 1);
    // The marked record is still in its slot, so destroying it again succeeds as well.
    EXPECT_EQ(Audio_DestroyStream(300000), 1);
    // The lookup hides a destroyed stream although its record remains.
    EXPECT_EQ(Audio_GetSound(300000), nullptr);
    // The id is in the stream range but past the end of the table: -1 without a message, unlike
    // 123 above.
    EXPECT_EQ(Audio_DestroyStream(300001), -1);
    testing::internal::CaptureStdout();
    // The destroyed stream still occupies slot 0, so the new one gets the next slot, where a
    // buffer sound would have reused the id.
    EXPECT_EQ(Audio_CreateStream("music.ogg"), 300001);
    testing::internal::GetCapturedStdout();
}

}  // namespace audio_buffer_sounds_test
