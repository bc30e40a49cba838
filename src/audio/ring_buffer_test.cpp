/*
 * Covers the ring's two delicate spots, the cut to whole samples at full capacity and the byte
 * order across the wrap.
 */
#include "audio/ring_buffer.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace ring_buffer_test {

// Values run on from 255 to 0, so long runs repeat every 256 bytes.
std::vector<uint8_t> Counting(size_t n, uint8_t from) {
    std::vector<uint8_t> bytes(n);
    std::iota(bytes.begin(), bytes.end(), from);
    return bytes;
}

TEST(RingBufferTest, AFullRingKeepsWholeSamplesOnly) {
    RingBuffer ring(64000, 2);
    const std::vector<uint8_t> bytes = Counting(70000, 0);
    // 63999 bytes are free in an empty ring of 64000, and the cut to 2-byte samples leaves 63998.
    EXPECT_EQ(ring.Write(bytes.data(), 70000), 63998);
    EXPECT_EQ(ring.Available(), 63998);
    EXPECT_EQ(ring.Write(bytes.data(), 2), 0);  // one byte is free: no half sample goes in

    std::vector<uint8_t> out(64000);
    EXPECT_EQ(ring.Read(out.data(), 3), 2);  // whole samples out as well
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 1);
}

TEST(RingBufferTest, ReadsReturnTheBytesInOrderAcrossTheWrap) {
    RingBuffer ring(16, 2);
    std::vector<uint8_t> out(16);
    const std::vector<uint8_t> first = Counting(10, 0);
    ASSERT_EQ(ring.Write(first.data(), 10), 10);
    ASSERT_EQ(ring.Read(out.data(), 8), 8);

    // The write index is at 10 of 16: these 12 bytes wrap.
    const std::vector<uint8_t> second = Counting(12, 100);
    // Bytes 8 and 9 are still unread. Six new bytes fill indices 10 to 15 and six go to 0 to 5,
    // which makes 14 available.
    ASSERT_EQ(ring.Write(second.data(), 12), 12);
    ASSERT_EQ(ring.Available(), 14);
    // Asking for more than is held returns what there is.
    ASSERT_EQ(ring.Read(out.data(), 16), 14);
    const std::vector<uint8_t> expected = {8, 9, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111};
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 14), expected);
    EXPECT_EQ(ring.Available(), 0);
    EXPECT_EQ(ring.Read(out.data(), 4), 0);
}

}  // namespace ring_buffer_test
