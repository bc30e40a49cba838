// The source, buffer and listener calls: what they store, what they refuse and the errors they leave.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "audio/al.h"
#include "audio/alc.h"
#include "audio/testing/driven_audio.h"

namespace al_calls_test {

// Checks the AL calls from outside: each test sets parameters on sources, buffers or the listener,
// then reads them back through the getters, through alGetError or straight from the context. The
// fixture supplies the audio set-up and one generated source, and the tests call audio.Mix16 where
// a source has to be mixed. alGetError clears the last error as it returns it, so an error left
// unread shows up at the next check, and a single check at the end covers the calls since the
// previous one. WavImage builds WAV images, sound or broken, for the loading test.
class AlCallsTest : public ::testing::Test {
protected:
    DrivenAudio audio;
    int32_t source = 0;

    // The fixture's members are constructed before SetUp runs, so the audio set-up is in place
    // when this first source is generated.
    void SetUp() override { alGenSources(1, &source); }

    float GetF(int32_t parameter) {
        // A getter that fails leaves the output alone, so -99 coming back means nothing was
        // written; no test expects that value.
        float value = -99.0f;
        alGetSourcef(source, parameter, &value);
        return value;
    }
    int32_t GetI(int32_t parameter) {
        int32_t value = -99;
        alGetSourcei(source, parameter, &value);
        return value;
    }
};

TEST_F(AlCallsTest, SourceDefaultsReadBack) {
    EXPECT_EQ(source, 1);
    EXPECT_EQ(GetI(AL_SOURCE_STATE), AL_INITIAL);
    EXPECT_EQ(GetI(AL_SOURCE_TYPE), AL_UNDETERMINED);
    EXPECT_EQ(GetI(AL_SOURCE_DISTANCE_MODEL), AL_INVERSE_DISTANCE_CLAMPED);
    EXPECT_EQ(GetI(AL_CONE_INNER_ANGLE), 360);
    EXPECT_EQ(GetI(AL_MAX_DISTANCE), 2147483647);  // the largest float, saturated
    EXPECT_FLOAT_EQ(GetF(AL_PITCH), 1.0f);
    EXPECT_FLOAT_EQ(GetF(AL_MAX_GAIN), 1.0f);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

// One call and its outcome: the error it must leave, and the value the parameter must read
// afterwards whether or not the call was accepted.
struct FloatCase {
    int32_t parameter;
    float value;
    int32_t error;
    float readBack;
};

TEST_F(AlCallsTest, SourcefStoresWhatIsInRangeAndRefusesTheRest) {
    const float nan = std::nanf("");
    // The rows run in order on one source, so a refused row reads back what earlier rows left. The
    // two refused pitches expect the default 1.0 only because they stand above the accepted ones;
    // placed below the 2.5 row they would read 2.5. A pitch of 0 is accepted but raised to 0.001,
    // and a byte offset of 10 is accepted but reads 0.
    const FloatCase cases[] = {
        {AL_PITCH, -1.0f, AL_INVALID_VALUE, 1.0f},
        {AL_PITCH, nan, AL_INVALID_VALUE, 1.0f},
        {AL_PITCH, 0.0f, AL_NO_ERROR, 0.001f},
        {AL_PITCH, 2.5f, AL_NO_ERROR, 2.5f},
        {AL_CONE_OUTER_ANGLE, 361.0f, AL_INVALID_VALUE, 360.0f},
        {AL_CONE_OUTER_ANGLE, 90.0f, AL_NO_ERROR, 90.0f},
        {AL_MIN_GAIN, 1.5f, AL_INVALID_VALUE, 0.0f},
        {AL_MIN_GAIN, 0.25f, AL_NO_ERROR, 0.25f},
        {AL_CONE_OUTER_GAIN, -0.1f, AL_INVALID_VALUE, 0.0f},
        {AL_SOURCE_DOPPLER_FACTOR, 0.5f, AL_NO_ERROR, 0.5f},
        {AL_ROLLOFF_FACTOR, -2.0f, AL_INVALID_VALUE, 1.0f},
        {AL_REFERENCE_DISTANCE, 7.0f, AL_NO_ERROR, 7.0f},
        {AL_BYTE_OFFSET, 10.0f, AL_NO_ERROR, 0.0f},
        {AL_BYTE_OFFSET, -1.0f, AL_INVALID_VALUE, 0.0f},
        {AL_SOURCE_STATE, 1.0f, AL_INVALID_ENUM, static_cast<float>(AL_INITIAL)},
    };
    for (const FloatCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.parameter << " " << c.value);
        alSourcef(source, c.parameter, c.value);
        // Reading the error also clears it, so each row starts without one.
        EXPECT_EQ(alGetError(), c.error);
        if (c.parameter == AL_SOURCE_STATE) continue;  // no float to read back
        EXPECT_FLOAT_EQ(GetF(c.parameter), c.readBack);
    }
}

TEST_F(AlCallsTest, GainReadsTheAppliedGainUntilTheSourceIsMixed) {
    const int32_t buffer = audio.Buffer(AL_FORMAT_MONO16, std::vector<int16_t>(4800, 1000), 48000);
    alSourcei(source, AL_BUFFER, buffer);
    alSourcef(source, AL_GAIN, 0.5f);
    // The setter wrote 0.5 to the requested gain, while the getter reports the applied gain, which
    // is still at its initial 1.0.
    EXPECT_FLOAT_EQ(GetF(AL_GAIN), 1.0f);
    alSourcePlay(source);
    audio.Mix16(16);
    EXPECT_FLOAT_EQ(GetF(AL_GAIN), 0.5f);
}

TEST_F(AlCallsTest, SourceiChecksItsValuesAndTheBufferOnlyChangesWhenStopped) {
    const int32_t buffer = audio.Buffer(AL_FORMAT_MONO16, std::vector<int16_t>(480, 0), 48000);
    // A flag takes only 0 or 1; 2 is refused, not treated as true.
    alSourcei(source, AL_LOOPING, 2);
    EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
    alSourcei(source, AL_LOOPING, 1);
    EXPECT_EQ(GetI(AL_LOOPING), 1);
    // Gain is set through alSourcef; the integer setter does not know the parameter, whatever the
    // value.
    alSourcei(source, AL_GAIN, 1);
    EXPECT_EQ(alGetError(), AL_INVALID_ENUM);

    alSourcei(source, AL_BUFFER, buffer);
    EXPECT_EQ(GetI(AL_BUFFER), 1);  // a flag, not the buffer's id
    alSourcePlay(source);
    // Even detaching with 0 is refused while the source plays. The same call succeeds below once
    // the source has stopped.
    alSourcei(source, AL_BUFFER, 0);
    EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    EXPECT_EQ(GetI(AL_BUFFER), 0);

    alSourcei(source, AL_SOURCE_DISTANCE_MODEL, 12345);  // any value is stored
    EXPECT_EQ(GetI(AL_SOURCE_DISTANCE_MODEL), 12345);
}

TEST_F(AlCallsTest, GettersReportMissingOutputAndUnknownSources) {
    // The output pointer is checked before the id and the parameter, so null leaves
    // AL_INVALID_VALUE.
    alGetSourcef(source, AL_PITCH, nullptr);
    EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
    float f = 0.0f;
    alGetSourcef(999, AL_PITCH, &f);
    EXPECT_EQ(alGetError(), AL_INVALID_NAME);
    int32_t i = 0;
    // Pitch is answered by the float getter only.
    alGetSourcei(source, AL_PITCH, &i);
    EXPECT_EQ(alGetError(), AL_INVALID_ENUM);
    alSourcef(999, AL_PITCH, -5.0f);  // setters ignore an unknown source without a word
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST_F(AlCallsTest, OffsetsReadZeroUnlessPlayingOrPausedAndPauseResumes) {
    // 96000 frames at 48000 per second last two seconds, so the offset of 24000 frames used below
    // lies inside the buffer.
    const int32_t buffer = audio.Buffer(AL_FORMAT_MONO16, std::vector<int16_t>(96000, 0), 48000);
    alSourcei(source, AL_BUFFER, buffer);
    alSourcef(source, AL_SEC_OFFSET, 0.5f);
    EXPECT_EQ(GetI(AL_SAMPLE_OFFSET), 0);  // initial: reads 0 whatever the position
    alSourcePlay(source);                  // play from initial restarts at 0
    alSourcef(source, AL_SAMPLE_OFFSET, 24000.0f);
    EXPECT_EQ(GetI(AL_SAMPLE_OFFSET), 24000);
    // 24000 frames / 48000 per second = 0.5 seconds.
    EXPECT_FLOAT_EQ(GetF(AL_SEC_OFFSET), 0.5f);
    alSourcePause(source);
    alSourcePlay(source);  // from paused: the position stays
    EXPECT_EQ(GetI(AL_SAMPLE_OFFSET), 24000);
    alSourcePlay(source);  // from playing: back to 0
    EXPECT_EQ(GetI(AL_SAMPLE_OFFSET), 0);
    alSourceStop(source);
    EXPECT_EQ(GetI(AL_SAMPLE_OFFSET), 0);
}

TEST_F(AlCallsTest, ADeletedSourceComesBackWithItsIdAndSettings) {
    // The second source holds id 2, so that the fresh id at the end has to be 3.
    int32_t second = 0;
    alGenSources(1, &second);
    alSourcef(source, AL_PITCH, 2.0f);
    alSourcePause(source);
    alDeleteSources(1, &source);
    float f = 0.0f;
    // The variable still holds the deleted id, and the lookup no longer finds a source under it.
    alGetSourcef(source, AL_PITCH, &f);
    EXPECT_EQ(alGetError(), AL_INVALID_NAME);

    int32_t again = 0;
    alGenSources(1, &again);
    EXPECT_EQ(again, source);
    // The record is reused as it was left, without a reset: the pitch and even the paused state
    // survive the deletion.
    EXPECT_FLOAT_EQ(GetF(AL_PITCH), 2.0f);
    EXPECT_EQ(GetI(AL_SOURCE_STATE), AL_PAUSED);
    int32_t fresh = 0;
    // The one deleted record has been taken again, so this call has to make a new source with the
    // next unused id.
    alGenSources(1, &fresh);
    EXPECT_EQ(fresh, 3);
}

TEST_F(AlCallsTest, UnqueueingMoreThanWasProcessedRemovesNothing) {
    std::vector<int32_t> buffers;
    for (int i = 0; i < 3; ++i) buffers.push_back(audio.Buffer(AL_FORMAT_MONO16, std::vector<int16_t>(64, 0), 48000));
    // Five entries, of which three name real buffers; the 0 and the unknown 777 sit between them
    // to show that skipping does not end the loop.
    const std::vector<int32_t> queue = {buffers[0], 0, 777, buffers[1], buffers[2]};
    alSourceQueueBuffers(source, static_cast<int32_t>(queue.size()), queue.data());
    EXPECT_EQ(GetI(AL_BUFFERS_QUEUED), 3);  // 0 and unknown ids are skipped
    EXPECT_EQ(GetI(AL_BUFFER), 1);          // the queue head became the current buffer

    int32_t out[3] = {};
    // Nothing has been played or stopped yet, so the processed count is 0 and even one buffer is
    // too many.
    alSourceUnqueueBuffers(source, 1, out);
    EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
    EXPECT_EQ(GetI(AL_BUFFERS_QUEUED), 3);

    alSourceStop(source);  // every queued buffer counts as processed
    EXPECT_EQ(GetI(AL_BUFFERS_PROCESSED), 3);
    // Four is more than the three processed, and the call is refused before it writes, so the
    // three-element array is not overrun.
    alSourceUnqueueBuffers(source, 4, out);
    EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
    alSourceUnqueueBuffers(source, 3, out);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    // Buffers come off in the order they were queued.
    EXPECT_EQ(std::vector<int32_t>(out, out + 3), buffers);
    EXPECT_EQ(GetI(AL_BUFFERS_QUEUED), 0);
    // The current buffer was the queue head, and unqueueing it cleared the source's pointer to it.
    EXPECT_EQ(GetI(AL_BUFFER), 0);
}

TEST_F(AlCallsTest, ABufferQueuedOnOneSourceIsNotQueuedOnAnother) {
    const int32_t buffer = audio.Buffer(AL_FORMAT_MONO16, std::vector<int16_t>(64, 0), 48000);
    int32_t other = 0;
    alGenSources(1, &other);
    alSourceQueueBuffers(source, 1, &buffer);
    // A buffer carries its own queue links and can be on one queue at a time, so this call skips
    // it and leaves the first queue intact.
    alSourceQueueBuffers(other, 1, &buffer);
    int32_t queued = -1;
    alGetSourcei(other, AL_BUFFERS_QUEUED, &queued);
    EXPECT_EQ(queued, 0);
}

TEST_F(AlCallsTest, DeletingABufferInUseDetachesItFromItsSources) {
    const int32_t buffer = audio.Buffer(AL_FORMAT_MONO16, std::vector<int16_t>(64, 0), 48000);
    alSourceQueueBuffers(source, 1, &buffer);
    alSourcePlay(source);
    alDeleteBuffers(1, &buffer);
    EXPECT_FALSE(alIsBuffer(buffer));
    EXPECT_EQ(GetI(AL_BUFFERS_QUEUED), 0);
    // With its only buffer gone the queue is empty, so there is no new head to become the current
    // buffer.
    EXPECT_EQ(GetI(AL_BUFFER), 0);
    audio.Mix16(64);  // nothing left to read freed memory
}

// One upload: the format and byte count given, and the error expected.
struct BufferDataCase {
    const char* what;
    int32_t format;
    int32_t size;
    int32_t error;
};

TEST_F(AlCallsTest, BufferDataAcceptsOnlyMonoAndStereoFormatsOfWholeFrames) {
    int32_t buffer = 0;
    alGenBuffers(1, &buffer);
    static const uint8_t bytes[64] = {};
    // Stereo 16-bit frames take 4 bytes, so 62 bytes end inside a frame. The 5.1 row uses 48
    // bytes, four whole frames of 12, so only its format can be the reason for refusal. The
    // accepted double row stays last because the reads below expect its 32 bytes.
    const BufferDataCase cases[] = {
        {"stereo 16", AL_FORMAT_STEREO16, 64, AL_NO_ERROR},
        {"quad", AL_FORMAT_QUAD16, 64, AL_INVALID_ENUM},
        {"5.1", AL_FORMAT_51CHN16, 48, AL_INVALID_ENUM},
        {"part of a frame", AL_FORMAT_STEREO16, 62, AL_INVALID_VALUE},
        {"empty", AL_FORMAT_MONO8, 0, AL_INVALID_VALUE},
        {"double", AL_FORMAT_STEREO_DOUBLE, 32, AL_NO_ERROR},
    };
    for (const BufferDataCase& c : cases) {
        SCOPED_TRACE(c.what);
        alBufferData(buffer, c.format, bytes, c.size, 22050);
        EXPECT_EQ(alGetError(), c.error);
    }
    int32_t value = 0;
    alGetBufferi(buffer, AL_SIZE, &value);  // the last accepted data: a failing call keeps the contents
    EXPECT_EQ(value, 32);
    alGetBufferi(buffer, AL_BITS, &value);
    EXPECT_EQ(value, 64);
    alGetBufferi(buffer, AL_CHANNELS, &value);
    EXPECT_EQ(value, 2);
    alGetBufferi(buffer, AL_FREQUENCY, &value);
    EXPECT_EQ(value, 22050);
    // One buffer was generated, so the next id belongs to none.
    alGetBufferi(buffer + 1, AL_SIZE, &value);
    EXPECT_EQ(alGetError(), AL_INVALID_NAME);
    EXPECT_FALSE(alIsBuffer(0));
}

TEST_F(AlCallsTest, ListenerCallsAndDistanceModel) {
    alListenerf(AL_GAIN, -1.0f);
    EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
    // The first three values are the direction the listener faces, the last three its up vector.
    const float orientation[6] = {1, 0, 0, 0, 0, 1};
    alListenerfv(AL_ORIENTATION, orientation);
    // This component and the up component below are both 0 by default, so a 1 shows that each half
    // reached its own vector.
    EXPECT_FLOAT_EQ(audio.Context().listenerAt[0], 1.0f);
    EXPECT_FLOAT_EQ(audio.Context().listenerUp[2], 1.0f);
    const float gain = 0.25f;
    alListenerfv(AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(audio.Context().listenerGain, 0.25f);
    // Direction is a source parameter; the listener takes position and velocity here.
    alListener3f(AL_DIRECTION, 0, 0, 0);
    EXPECT_EQ(alGetError(), AL_INVALID_ENUM);
    alDistanceModel(0xD007);
    EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
    alDistanceModel(AL_LINEAR_DISTANCE);
    EXPECT_EQ(audio.Context().distanceModel, AL_LINEAR_DISTANCE);
}

// A WAV image in memory, built chunk by chunk.
class WavImage {
public:
    // The RIFF size is left at 0, and the good image below loads all the same.
    WavImage() { Raw("RIFF"), Word(0), Raw("WAVE"); }
    WavImage& Format(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
        // The derived fields follow from the arguments: 2 channels of 16 bits at 22050 give 22050
        // * 2 * 16 / 8 = 88200 bytes per second and 4 bytes per frame.
        Raw("fmt "), Word(16), Half(tag), Half(channels), Word(rate), Word(rate * channels * bits / 8),
            Half(static_cast<uint16_t>(channels * bits / 8)), Half(bits);
        return *this;
    }
    // The declared size and the bytes really appended are separate, so a test can build a chunk
    // that claims more than the image holds.
    WavImage& Data(uint32_t declared, uint32_t actual) {
        Raw("data"), Word(declared);
        bytes.insert(bytes.end(), actual, 0);
        return *this;
    }
    WavImage& Chunk(const char* tag, uint32_t size) {
        Raw(tag), Word(size);
        // RIFF chunks are padded to an even length while the header keeps the true size: a size of
        // 5 appends 6 bytes.
        bytes.insert(bytes.end(), size + size % 2, 0);
        return *this;
    }
    int32_t Load() const { return QBOpenAL_BufferFromWAV(bytes.data(), static_cast<int32_t>(bytes.size())); }

    std::vector<uint8_t> bytes;

private:
    int Raw(const char* tag) {
        // Copies exactly four characters, so a tag must have at least four; "fmt " needs its
        // trailing space.
        bytes.insert(bytes.end(), tag, tag + 4);
        return 0;
    }
    int Word(uint32_t n) {
        // Low byte first, as WAV files store numbers: 22050 (0x5622) becomes 22 56 00 00.
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(n >> (8 * i)));
        return 0;
    }
    int Half(uint16_t n) {
        bytes.push_back(static_cast<uint8_t>(n));
        bytes.push_back(static_cast<uint8_t>(n >> 8));
        return 0;
    }
};

TEST_F(AlCallsTest, WavImagesBecomeBuffersOrZero) {
    // The odd-sized chunk in front makes the loader step over a chunk, padding included, before it
    // reaches the format.
    const WavImage good = WavImage().Chunk("LIST", 5).Format(1, 2, 22050, 16).Data(400, 400);
    const int32_t id = good.Load();
    ASSERT_NE(id, 0);
    int32_t value = 0;
    alGetBufferi(id, AL_SIZE, &value);
    EXPECT_EQ(value, 400);
    alGetBufferi(id, AL_FREQUENCY, &value);
    EXPECT_EQ(value, 22050);

    struct Case {
        const char* what;
        WavImage image;
    };
    // Each image is meant to fail for the one reason named. The 24-bit row, for instance, holds 6
    // bytes, two whole 3-byte frames, so only the sample width is at issue.
    const Case refused[] = {
        {"data before fmt", WavImage().Data(4, 4).Format(1, 1, 8000, 16)},
        {"float samples", WavImage().Format(3, 1, 8000, 32).Data(4, 4)},
        {"data chunk longer than the image", WavImage().Format(1, 1, 8000, 16).Data(4000, 10)},
        {"24-bit samples", WavImage().Format(1, 1, 8000, 24).Data(6, 6)},
        {"part of a frame", WavImage().Format(1, 2, 8000, 16).Data(6, 6)},
        {"no data chunk", WavImage().Format(1, 1, 8000, 8)},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.image.Load(), 0);
    }
    // Every prefix of a good image stops inside some chunk: none yields a buffer or reads past its end.
    for (size_t n = 0; n < good.bytes.size(); ++n) {
        // The prefix gets a vector of its own with exactly n bytes, so a read past n would leave
        // the vector instead of landing in the rest of the good image.
        std::vector<uint8_t> cut(good.bytes.begin(), good.bytes.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_EQ(QBOpenAL_BufferFromWAV(cut.data(), static_cast<int32_t>(n)), 0) << n;
    }
    EXPECT_EQ(audio.Context().buffers.size(), 1u);  // the refusals left no buffer behind
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

}  // namespace al_calls_test
