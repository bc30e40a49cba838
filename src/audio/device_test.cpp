// Opening the output device: defaults, the null device's clock, the fallback, and the context queries.

#include <gtest/gtest.h>

#include <string>

#include "audio/al.h"
#include "audio/alc.h"
#include "audio/testing/driven_audio.h"

namespace device_test {

// One update of 1600 frames at 48000 Hz lasts 33.3 ms, and the null device mixes whole updates
// only; the clock steps below fall just short of, exactly on and just past such a boundary.
TEST(OutputDeviceTest, DefaultsReadBackAndTheNullDeviceMixesWholeUpdatesByTheClock) {
    DrivenAudio audio;
    ALCdevice_null& device = audio.Device();
    EXPECT_EQ(device.format, 0x1103);
    EXPECT_EQ(device.frequency, 48000);
    EXPECT_EQ(device.updateSize, 1600);
    EXPECT_EQ(device.listenerMask, 1u);
    EXPECT_EQ(device.outputChannels, 2);
    EXPECT_EQ(alcGetError(&device), 0);

    // The clock counts microseconds: 33000 of them make 1584 frames, 16 short of an update.
    DrivenAudio::Advance(33000);
    EXPECT_EQ(device.MixDue(), 0);
    // 100 ms are 4800 frames, exactly three updates, so the time that yielded nothing in the first
    // call still counts here.
    DrivenAudio::Advance(67000);  // 100 ms in all
    EXPECT_EQ(device.MixDue(), 3 * 1600);
    EXPECT_EQ(device.FramesMixed(), 3 * 1600);
    DrivenAudio::Advance(1000);  // 101 ms: the fourth update is due at 133.3 ms
    EXPECT_EQ(device.MixDue(), 0);
}

TEST(OutputDeviceTest, SourcesOnTheNullDeviceAdvanceAndStopInClockTime) {
    DrivenAudio audio;
    const int32_t buffer = audio.Buffer(AL_FORMAT_MONO16, std::vector<int16_t>(4800, 0), 48000);  // 100 ms
    const int32_t source = audio.PlayingSource(buffer);
    int32_t state = 0;
    // 67 ms are 3216 frames, so two updates (3200 frames) are mixed and 1600 of the buffer's 4800
    // frames are left to play.
    DrivenAudio::Advance(67000);
    audio.Device().MixDue();
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_PLAYING);
    // At 134 ms four updates are due in all, 6400 frames, which runs past the end of the buffer.
    DrivenAudio::Advance(67000);
    audio.Device().MixDue();
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_STOPPED);
}

// An output whose open fails the way a real back end reports it.
class UnopenableDevice final : public ALCdevice_struct {
public:
    // The method returns nothing, so the last error is the only sign of failure the opener gets.
    void OpenPlayback(const char* /*name*/) override { AL_SetLastError(AL_INVALID_VALUE); }
};
ALCdevice_struct* MakeUnopenableDevice() { return new UnopenableDevice; }

TEST(OutputDeviceTest, AnOutputThatCannotOpenFallsBackToTheNullDeviceWithALine) {
    // The clock and the maker must be in place before alcOpenDevice, which is where the output is
    // made and opened.
    QBOpenAL_SetTestClock(&DrivenAudio::Now);
    QBOpenAL_SetOutputMaker(&MakeUnopenableDevice);
    testing::internal::CaptureStdout();
    ALCdevice_struct* device = alcOpenDevice(nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Could not initialize audio output device.  Falling back to use dummy output.\n");
    // The cast gives null for any other device type, and ASSERT ends the test before the fields
    // are read through the pointer.
    ASSERT_NE(dynamic_cast<ALCdevice_null*>(device), nullptr);
    EXPECT_EQ(device->format, AL_FORMAT_STEREO16);
    EXPECT_EQ(device->frequency, 48000);
    EXPECT_TRUE(alcCloseDevice(device));
    // Both hooks outlast the device, so they are taken out again to keep the failing output away
    // from later tests.
    QBOpenAL_SetOutputMaker(nullptr);
    QBOpenAL_SetTestClock(nullptr);
}

TEST(OutputDeviceTest, SdlWithoutAUsableDriverFallsBack) {
    const char* saved = getenv("SDL_AUDIODRIVER");
    // The value is copied because a later setenv may invalidate the pointer getenv returned.
    const std::string driver = saved != nullptr ? saved : "";
    // SDL picks its audio driver by this variable, so a name that matches none makes the open
    // fail; the final 1 overwrites a value already set.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    QBOpenAL_SetTestClock(&DrivenAudio::Now);
    testing::internal::CaptureStdout();
    ALCdevice_struct* device = alcOpenDevice(nullptr);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Falling back"), std::string::npos);
    EXPECT_NE(dynamic_cast<ALCdevice_null*>(device), nullptr);
    alcCloseDevice(device);
    QBOpenAL_SetTestClock(nullptr);
    setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
}

TEST(OutputDeviceTest, StartUpOnceAndContextQueries) {
    DrivenAudio audio;
    EXPECT_FALSE(QBOpenAL_Init(nullptr, nullptr));  // already started
    int first = 0;
    // A second start is refused whether or not an argument is passed.
    EXPECT_FALSE(QBOpenAL_Init(&first, nullptr));
    EXPECT_EQ(alcGetString(nullptr, ALC_DEVICE_SPECIFIER), nullptr);
    EXPECT_STREQ(alcGetString(&audio.Device(), ALC_DEVICE_SPECIFIER), "QBOpenAL Device");
    EXPECT_EQ(alcGetString(&audio.Device(), 0x1234), nullptr);

    // The query would not produce -7, so finding it afterwards shows that a size of 0 leaves the
    // output untouched.
    int32_t out = -7;
    alcGetIntegerv(&audio.Device(), ALC_CAPTURE_SAMPLES, 0, &out);
    EXPECT_EQ(out, -7);
    alcGetIntegerv(&audio.Device(), ALC_CAPTURE_SAMPLES, 1, &out);
    EXPECT_EQ(out, 0);  // an output device has nothing captured
    testing::internal::CaptureStdout();
    // 0x311 is the 785 that the message prints in decimal.
    alcGetIntegerv(&audio.Device(), 0x311, 1, &out);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "QBOpenAl alcGetIntegerv currently does not support parameter 785\n");

    // The mask is set before the source is made; as the default is 1, a 2 on the source can only
    // come from this call.
    alListenerMask(2);
    const int32_t buffer = audio.Buffer(AL_FORMAT_MONO16, std::vector<int16_t>(64, 0), 48000);
    const int32_t source = audio.PlayingSource(buffer);
    EXPECT_EQ(audio.Source(source).listenerMask, 2u);
}

TEST(OutputDeviceTest, ShutdownEndsTheLibraryAndItStartsAgain) {
    { DrivenAudio audio; }
    // The fixture's destructor has already shut the library down, so a further shutdown has
    // nothing to end and returns false.
    EXPECT_FALSE(QBOpenAL_Shutdown());
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
    DrivenAudio again;
    EXPECT_NE(alcGetCurrentContext(), nullptr);
}

TEST(OutputDeviceTest, AStartUpAfterAShutDownPlaysItsFirstSoundFromTheFirstFrameOfTheMix) {
    {
        DrivenAudio earlier;
        QBOpenAL_SetLastMixTime(DrivenAudio::Now());
        // 14 ms are 672 frames at 48000 Hz; an offset carried over from these times would leave
        // silence at the head of the next mix.
        QBOpenAL_SetAudioTickTime(DrivenAudio::Now() + 14000);  // its last tick came 14 ms after its last mix
    }
    DrivenAudio audio;
    // A constant non-zero sample makes silence in the mix mean that the sound had not started yet.
    const int32_t buffer = audio.Buffer(AL_FORMAT_MONO16, std::vector<int16_t>(4800, 16000), 48000);
    audio.PlayingSource(buffer);
    const std::vector<int16_t> mixed = audio.Mix16(1600);
    // The mix is interleaved stereo, so these two samples are the left and right of the first
    // frame.
    EXPECT_NE(mixed[0], 0);
    EXPECT_NE(mixed[1], 0);
}

}  // namespace device_test
