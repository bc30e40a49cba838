// The channel-by-channel colour merge that gradient text and health bars use: rounded to the nearest integer with
// ties to even in single precision, and wrapping (not clamped) outside 0..1.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "graphics/draw_state.h"

namespace colour_merge_test {

TEST(ColourMerge, RoundsEachChannelToEvenAndWrapsOutsideTheRange) {
    const struct {
        uint32_t c1, c2;
        float amount;
        uint32_t merged;
    } cases[] = {
        {0x000000, 0xFFFFFF, 0.5f, 0x808080},  // 127.5 rounds to 128
        {0x000000, 0xFFFFFF, 0.25f, 0x404040},  // 63.75 rounds to 64
        {0x000000, 0xFFFFFF, 1.5f, 0x7E7E7E},  // 382 mod 256
        {0x0000FF, 0xFF0000, 0.0f, 0x0000FF},
        {0x0000FF, 0xFF0000, 1.0f, 0xFF0000},
        {0x102030, 0x102030, 0.3f, 0x102030},
        {0x000002, 0x000003, 0.5f, 0x000002},  // 2.5 rounds to 2
        {0x000000, 0x0000FF, -1.0f, 0x000001},  // -255 keeps its low bits
        {0x0000FF, 0xFF0000, std::numeric_limits<float>::quiet_NaN(), 0x000000},
    };
    for (const auto& c : cases) EXPECT_EQ(Colour_Merge(c.c1, c.c2, c.amount), c.merged) << c.amount;
}

}  // namespace colour_merge_test
