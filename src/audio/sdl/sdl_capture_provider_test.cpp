// The SDL capture provider on SDL's dummy driver: it lists what SDL lists and opens streams of mono floats at the
// asked rate.

#include "audio/sdl/sdl_capture_provider.h"

#include <gtest/gtest.h>

namespace sdl_capture_provider_test {

TEST(SdlCaptureProviderTest, ListsDevicesAndOpensMonoFloatStreams) {
    SdlCaptureProvider provider;
    const std::vector<std::string> names = provider.DeviceNames();
    if (names.empty()) {
        EXPECT_EQ(provider.Open(0, 16000, 32000), nullptr);
        return;
    }
    std::unique_ptr<CaptureStream> stream = provider.Open(0, 16000, 32000);
    ASSERT_NE(stream, nullptr);
    const CaptureFormat format = stream->Format();
    EXPECT_EQ(format.rate, 16000);
    EXPECT_EQ(format.channels, 1);
    EXPECT_EQ(format.bits, 32);
    EXPECT_LE(stream->NextPacketSize(), 1024);
}

}  // namespace sdl_capture_provider_test
