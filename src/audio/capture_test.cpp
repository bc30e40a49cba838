// Capture: conversion of packets to 16-bit mono at 16000 Hz, silence, the device list and the capture calls.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "audio/alc.h"
#include "audio/capture_calls.h"
#include "audio/capture_device.h"
#include "audio/testing/fake_capture.h"
#include "core/testing/wait_until.h"

namespace capture_test {

// A ramp that repeats every 1000 frames. Channel 0 runs from -0.4 to about 0.1 and channel 1 to
// about 0.6, so the channels differ and neither reaches the range where saturation would hide an
// error.
float Signal(int64_t frame, int32_t channel) {
    return static_cast<float>((frame % 1000) * (channel + 1)) * 0.0005f - 0.4f;
}

// The sample a stereo float frame becomes.
int16_t StereoSample(int64_t frame) {
    // Scales each channel before averaging, in the same order as ConvertChunk, so the results can
    // be compared exactly instead of within a tolerance.
    return static_cast<int16_t>((Signal(frame, 0) * 32767.0f + Signal(frame, 1) * 32767.0f) * 0.5f);
}

// Empties the ring as it reads, so a second call returns only what arrived since. With nothing
// available the count is 0 and ReadCaptured does nothing.
std::vector<int16_t> ReadAll(ALCdevice_struct& device) {
    std::vector<int16_t> samples(static_cast<size_t>(device.CapturedAvailable()));
    device.ReadCaptured(samples.data(), static_cast<int32_t>(samples.size()));
    return samples;
}

// Begin is never called, so no thread runs and each test decides when packets are taken by calling
// TakePackets. The provider is declared first because the device's stream is opened from it, and
// so the device is also destroyed first.
struct CaptureFixture {
    explicit CaptureFixture(CaptureFormat format = {48000, 2, 32})
        : provider(format), device(provider.Open(0, 16000, 32000), 16000, 32000) {
        device.StartCapture();
    }
    FakeCaptureProvider provider;
    ALCdevice_capture device;
};

TEST(CaptureTest, StereoFloatAt48kHzTakesEveryThirdFrameAndAveragesTheChannels) {
    CaptureFixture f;
    f.provider.Queue(480, Signal);
    f.provider.Queue(10000, Signal);  // larger than the conversion area: converted a chunk at a time
    f.device.TakePackets();
    const std::vector<int16_t> samples = ReadAll(f.device);
    // 480 / 3 gives 160 samples. The second packet starts again at its own first frame and takes
    // frames 0, 3, up to 9999, which is 3334.
    ASSERT_EQ(samples.size(), 160u + 3334u);
    for (size_t j = 0; j < 160; ++j) ASSERT_EQ(samples[j], StereoSample(static_cast<int64_t>(3 * j))) << j;
    for (size_t j = 0; j < 3334; ++j) {
        // The signal's frame count runs on across packets, so the second one begins at frame 480.
        // A position lost between chunks would shift the samples after the first 1024 frames.
        ASSERT_EQ(samples[160 + j], StereoSample(480 + static_cast<int64_t>(3 * j))) << j;
    }
}

TEST(CaptureTest, MonoSixteenBitPassesThroughAndMonoFloatIsResampled) {
    CaptureFixture mono16({16000, 1, 16});
    mono16.provider.Queue(5000, Signal);
    mono16.device.TakePackets();
    const std::vector<int16_t> copied = ReadAll(mono16.device);
    ASSERT_EQ(copied.size(), 5000u);
    // Sample 4321 lies in the third chunk of 2048 frames, so this also checks that the offsets
    // into the packet advance.
    EXPECT_EQ(copied[4321], static_cast<int16_t>(Signal(4321, 0) * 32767.0f));

    CaptureFixture mono32({32000, 1, 32});
    mono32.provider.Queue(100, Signal);
    mono32.device.TakePackets();
    const std::vector<int16_t> halved = ReadAll(mono32.device);
    ASSERT_EQ(halved.size(), 50u);
    // 32000 to 16000 Hz is a step of two frames, so output 7 comes from frame 14.
    EXPECT_EQ(halved[7], static_cast<int16_t>(Signal(14, 0) * 32767.0f));
}

TEST(CaptureTest, StoppedCaptureAndSilentPacketsDeliverZeros) {
    CaptureFixture f;
    // The two packets reach zero by different routes: the first is marked silent while capturing
    // is on, the second carries a signal but is taken after the stop. Each gives 300 / 3 = 100
    // samples.
    f.provider.Queue(300, Signal, true);
    f.device.TakePackets();
    f.device.StopCapture();
    f.provider.Queue(300, Signal);
    f.device.TakePackets();
    EXPECT_EQ(ReadAll(f.device), std::vector<int16_t>(200, 0));
}

TEST(CaptureTest, AnUnhandledFormatIsReportedOnceAndDeliversSilence) {
    CaptureFixture f({48000, 2, 16});
    f.provider.Queue(300, Signal);
    // The second packet shows that the message is not repeated, while its 100 zeros are still
    // delivered.
    f.provider.Queue(300, Signal);
    testing::internal::CaptureStdout();
    f.device.TakePackets();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Unhandled input format : 2 channels, 16 bits per sample\n");
    EXPECT_EQ(ReadAll(f.device), std::vector<int16_t>(200, 0));
}

TEST(CaptureTest, AFullRingDropsTheNewestSamples) {
    CaptureFixture f({16000, 1, 16});
    f.provider.Queue(40000, [](int64_t frame, int32_t) { return static_cast<float>(frame % 2); });
    f.device.TakePackets();
    // The ring was asked for room for 32000 samples and holds one fewer; the rest of the 40000 are
    // lost.
    EXPECT_EQ(f.device.CapturedAvailable(), 31999);
}

TEST(CaptureTest, TheDeviceListNamesEachDeviceAndEndsWithAnEmptyName) {
    FakeCaptureProvider provider;
    provider.names = {"First", "Second"};
    const char* list = alcGetString(nullptr, ALC_CAPTURE_DEVICE_SPECIFIER);
    // The length is given because a string built from the literal alone would end at the first
    // zero byte: 6 bytes for First, 7 for Second and 1 for the empty name.
    EXPECT_EQ(std::string(list, 14), std::string("First\0Second\0\0", 14));

    // Each name takes 501 bytes, so the second starts at 501, the list ends at 1002, and the
    // third, index 2, no longer fits in 1024.
    provider.names = {std::string(500, 'a'), std::string(500, 'b'), std::string(500, 'c')};
    testing::internal::CaptureStdout();
    list = alcGetString(nullptr, ALC_CAPTURE_DEVICE_SPECIFIER);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "out of space for device string 2\n");
    EXPECT_EQ(std::strlen(list + 501), 500u);
    EXPECT_EQ(list[1002], '\0');

    testing::internal::CaptureStdout();
    // The provider still has this device, but opening searches the names that made it into the
    // list.
    EXPECT_EQ(alcCaptureOpenDevice(std::string(500, 'c').c_str(), 16000, 0, 0), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "could not find device " + std::string(500, 'c') + "\n");
}

TEST(CaptureTest, TheCaptureCallsRecordFromTheNamedDevice) {
    FakeCaptureProvider provider;
    // Called for its side effect: alcCaptureOpenDevice finds only names that this call has listed.
    alcGetString(nullptr, ALC_CAPTURE_DEVICE_SPECIFIER);
    // The 44100 and 1024 are ignored, as the opened rate and frames below show.
    ALCdevice_struct* device = alcCaptureOpenDevice("Test Microphone", 44100, 0, 1024);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(provider.openedRate, 16000);
    EXPECT_EQ(provider.openedFrames, 32000);
    alcCaptureStart(device);
    // Queued after the start, since a packet taken before it would be delivered as zeros. 4800
    // frames at a step of three make the 1600 samples awaited.
    provider.Queue(4800, Signal);

    // The device's thread takes the packet; wait for it to land.
    int32_t available = 0;
    ASSERT_TRUE(core_testing::WaitUntil([&] {
        alcGetIntegerv(device, ALC_CAPTURE_SAMPLES, 1, &available);
        return available >= 1600;
    }));
    ASSERT_EQ(available, 1600);
    std::vector<int16_t> samples(1600);
    alcCaptureSamples(device, samples.data(), 1600);
    EXPECT_EQ(samples[1234], StereoSample(3 * 1234));
    alcGetIntegerv(device, ALC_CAPTURE_SAMPLES, 1, &available);
    EXPECT_EQ(available, 0);
    alcCaptureStop(device);
    EXPECT_TRUE(alcCaptureCloseDevice(device));
}

}  // namespace capture_test
