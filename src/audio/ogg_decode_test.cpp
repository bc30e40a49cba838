// Ogg decoding: the memory callbacks, probing a sound, whole-sound decoding into a library buffer and seeking, on
// real Ogg Vorbis files.

#include "audio/ogg_decode.h"

#include <gtest/gtest.h>

#include <cstring>

#include "audio/al.h"
#include "audio/alc.h"
#include "audio/testing/driven_audio.h"
#include "audio/testing/ogg_files.h"
#include "core/memory_manager.h"

namespace ogg_decode_test {

// Each case starts a fresh reader at offset 3 in ten bytes and checks both the answer and the
// offset left behind, since a refused seek may still move it.
TEST(OggMemoryTest, SeeksStayInsideTheData) {
    const uint8_t data[10] = {};
    struct Case {
        int32_t start;
        int64_t offset;
        int whence;
        int result;
        int32_t after;
    };
    // Places past the end (11, and 10 + 5 = 15) answer -1 and leave the offset held at 10. Places
    // before the start (-1, and 3 - 4 = -1) and the unknown whence 7 answer -1 and leave it at 3.
    // Place 10 itself is allowed, since it is the end.
    for (const Case c : {Case{3, 4, SEEK_SET, 0, 4}, Case{3, 4, SEEK_CUR, 0, 7}, Case{3, -2, SEEK_END, 0, 8},
                         Case{3, 10, SEEK_SET, 0, 10}, Case{3, 11, SEEK_SET, -1, 10}, Case{3, 5, SEEK_END, -1, 10},
                         Case{3, -1, SEEK_SET, -1, 3}, Case{3, -4, SEEK_CUR, -1, 3}, Case{3, 0, 7, -1, 3}}) {
        SCOPED_TRACE(testing::Message() << c.offset << " from " << c.whence);
        OggMemory memory{data, 10, c.start};
        EXPECT_EQ(OggMemory_Seek(&memory, c.offset, c.whence), c.result);
        EXPECT_EQ(OggMemory_Tell(&memory), c.after);
    }
    OggMemory memory{data, 10, 7};
    uint8_t out[8];
    // Eight bytes are asked for (2 * 4) but only 10 - 7 = 3 are left. The answer counts bytes, not
    // items of two, and the next read starts at the end and gets nothing.
    EXPECT_EQ(OggMemory_Read(out, 2, 4, &memory), 3u);  // only what is left
    EXPECT_EQ(OggMemory_Read(out, 1, 8, &memory), 0u);
    // A sound without data opens the reader over no block at all.
    OggMemory none{nullptr, 0, 0};
    // With length 0 and no data the reader must answer 0 before it copies from the null pointer.
    EXPECT_EQ(OggMemory_Read(out, 1, 8, &none), 0u);
}

class OggDecodeTest : public ::testing::Test {
protected:
    // A sound over a theme file's bytes, probed; false when the file is missing.
    bool Load(const char* name) {
        // The sound only points into bytes, so bytes must not be changed or resized while the
        // sound is in use.
        bytes = ThemeOgg(name);
        if (bytes.empty()) return false;
        sound.fileName = name;
        sound.ogg = true;
        sound.oggData = bytes.data();
        sound.oggDataLength = static_cast<int32_t>(bytes.size());
        // DecompressOgg needs the length and total that this probe stores.
        Ogg_PrepareSound(sound);
        return true;
    }
    int32_t BufferValue(int32_t buffer, int32_t parameter) {
        // The -1 shows through when the query writes nothing, so a failed query does not pass for
        // a real size or rate.
        int32_t value = -1;
        alGetBufferi(buffer, parameter, &value);
        return value;
    }

    DrivenAudio audio;
    std::vector<uint8_t> bytes;
    AudioSound sound;
};

TEST_F(OggDecodeTest, AStereoFileDecodesWholeToItsLengthRateAndChannels) {
    if (!Load("bell.oga")) GTEST_SKIP() << kOggMissing;
    const int64_t total = OggGranuleTotal(bytes);
    ASSERT_GT(total, 0);
    EXPECT_EQ(sound.totalSamples, total);
    EXPECT_EQ(sound.sampleRate, 44100);
    EXPECT_EQ(sound.channels, 2);
    // The expected value repeats the probe's own steps, a double division narrowed to float.
    EXPECT_FLOAT_EQ(sound.length, static_cast<float>(static_cast<double>(total) / 44100.0));
    testing::internal::CaptureStdout();
    sound.alBuffer = DecompressOgg(sound);
    // Matching the whole output also proves that no read error and no size mismatch was reported.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Decoding ogg bell.oga ...\n");
    ASSERT_GT(sound.alBuffer, 0);
    // Two channels of 16 bits make four bytes for each sample of the total.
    EXPECT_EQ(BufferValue(sound.alBuffer, AL_SIZE), total * 4);
    EXPECT_EQ(BufferValue(sound.alBuffer, AL_FREQUENCY), 44100);
    EXPECT_EQ(BufferValue(sound.alBuffer, AL_CHANNELS), 2);
    EXPECT_EQ(BufferValue(sound.alBuffer, AL_BITS), 16);
}

TEST_F(OggDecodeTest, AMonoFileDecodesToTwoBytesASample) {
    if (!Load("audio-channel-front-left.oga")) GTEST_SKIP() << kOggMissing;
    EXPECT_EQ(sound.channels, 1);
    EXPECT_EQ(sound.sampleRate, 48000);
    testing::internal::CaptureStdout();
    sound.alBuffer = DecompressOgg(sound);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(BufferValue(sound.alBuffer, AL_SIZE), OggGranuleTotal(bytes) * 2);
    EXPECT_EQ(BufferValue(sound.alBuffer, AL_CHANNELS), 1);
}

// Two decoders read the same bytes: one decodes from the start past the half second, the other
// seeks there. Their PCM must then agree byte for byte.
TEST_F(OggDecodeTest, SeekingToHalfASecondGivesTheSamplesOfDecodingAndSkipping) {
    if (!Load("complete.oga")) GTEST_SKIP() << kOggMissing;
    constexpr int32_t kSkip = 22050 * 4;  // half a second of 16-bit stereo at 44100 Hz
    constexpr int32_t kCompared = 16384;
    OggDecoder fromStart;
    ASSERT_EQ(fromStart.OpenMemory(bytes.data(), static_cast<int32_t>(bytes.size())), 0);
    std::vector<uint8_t> all;
    uint8_t block[4096];
    // The skip is 22050 * 4 = 88200 bytes, so at least 88200 + 16384 = 104584 bytes are gathered.
    // A read may give less than a block, hence the loop.
    while (all.size() < static_cast<size_t>(kSkip + kCompared)) {
        const long got = fromStart.Read(block, sizeof block);
        ASSERT_GT(got, 0);
        all.insert(all.end(), block, block + got);
    }
    OggDecoder sought;
    ASSERT_EQ(sought.OpenMemory(bytes.data(), static_cast<int32_t>(bytes.size())), 0);
    ASSERT_EQ(sought.TimeSeek(500), 0);
    // 500 ms at 44100 Hz is sample 22050, the same place as kSkip counted in bytes.
    EXPECT_EQ(sought.PcmTell(), 22050);
    std::vector<uint8_t> after;
    while (after.size() < static_cast<size_t>(kCompared)) {
        const long got = sought.Read(block, sizeof block);
        ASSERT_GT(got, 0);
        after.insert(after.end(), block, block + got);
    }
    EXPECT_TRUE(std::equal(after.begin(), after.begin() + kCompared, all.begin() + kSkip));
}

TEST_F(OggDecodeTest, DataThatIsNotOggDecodesToNothingWithAMessage) {
    bytes.assign(200, 7);
    sound.fileName = "noise.ogg";
    sound.oggData = bytes.data();
    sound.oggDataLength = 200;
    // Length and total are set by hand because no probe could fill them from this data. Without a
    // length DecompressOgg would return before it reached the decoder whose refusal is tested.
    sound.length = 1.0f;
    sound.totalSamples = 100;
    testing::internal::CaptureStdout();
    EXPECT_EQ(DecompressOgg(sound), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("opening ogg stream for noise.ogg\n"), std::string::npos) << out;
    sound.length = 0.0f;
    EXPECT_EQ(DecompressOgg(sound), 0);  // no length: not even tried
}

// Without an audio context no library buffer can take the samples: the decode answers no buffer and keeps no
// memory.
TEST(OggDecodeWithoutAudio, NoLibraryBufferKeepsNoSamples) {
    std::vector<uint8_t> bytes = ThemeOgg("bell.oga");
    if (bytes.empty()) GTEST_SKIP() << kOggMissing;
    // The test rests on there being no current context, which is why it does not use the fixture
    // with its DrivenAudio.
    ASSERT_EQ(alcGetCurrentContext(), nullptr);
    AudioSound sound;
    sound.fileName = "bell.oga";
    sound.ogg = true;
    sound.oggData = bytes.data();
    sound.oggDataLength = static_cast<int32_t>(bytes.size());
    // Probing uses the decoder alone, so the length is known even without audio and the decode
    // gets past its first check.
    Ogg_PrepareSound(sound);
    ASSERT_GT(sound.length, 0.0f);
    // The decode allocates and fills its memory before it asks for a library buffer, so an equal
    // total afterwards shows that the memory was freed.
    const int64_t held = MemoryManager::Total();
    EXPECT_EQ(DecompressOgg(sound), 0);
    EXPECT_EQ(MemoryManager::Total(), held);
}

}  // namespace ogg_decode_test
