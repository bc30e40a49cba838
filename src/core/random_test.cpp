#include "core/random.h"

#include <gtest/gtest.h>

#include <vector>

namespace random_test {

// The first twenty words after seeding with 0, worked out apart from this implementation (a separate script
// following the seeding and the WELL512 step word by word).
constexpr uint32_t kSeedZero[] = {
    0xCDC05DCFu, 0xF6780AEFu, 0x41457DF1u, 0xA5BC7F31u, 0xE07406E7u, 0x89D19EA2u, 0x3125810Eu,
    0x693CBB3Du, 0x61C429B5u, 0xFA514541u, 0xD6B59E4Cu, 0x30DD53BCu, 0xCF6C215Au, 0x0C2B405Au,
    0xC1808EC9u, 0x403F0236u, 0xFD63D785u, 0x5A430DFEu, 0x61AC8B6Fu, 0x18D3C34Fu,
};
// From seed 12345 and from the negative seed -7 (the seeding shift copies the sign bit).
constexpr uint32_t kSeed12345[] = {0x6645F496u, 0x2034EB28u, 0x82082B01u, 0x7A69ECF3u,
                                   0x6CE1A31Eu, 0x0AB9B14Fu, 0xA65886A8u, 0xC419F280u};
constexpr uint32_t kSeedMinus7[] = {0x3A309741u, 0x881D6D40u, 0x591C37E0u, 0x8A39F570u,
                                    0xC21186C7u, 0xB44099F0u, 0x910C6863u, 0xC1DDA399u};

std::vector<uint32_t> Draw(int32_t seed, size_t n) {
    Random_SetSeed(seed);
    std::vector<uint32_t> words(n);
    for (uint32_t& w : words) w = Random_Next();
    return words;
}

TEST(RandomTest, SequencesMatchTheReference) {
    EXPECT_EQ(Draw(0, 20), std::vector<uint32_t>(std::begin(kSeedZero), std::end(kSeedZero)));
    EXPECT_EQ(Draw(12345, 8), std::vector<uint32_t>(std::begin(kSeed12345), std::end(kSeed12345)));
    EXPECT_EQ(Draw(-7, 8), std::vector<uint32_t>(std::begin(kSeedMinus7), std::end(kSeedMinus7)));
    EXPECT_EQ(Random_GetSeed(), -7);
    // Seeding again starts the same sequence again.
    EXPECT_EQ(Draw(0, 20), Draw(0, 20));
}

TEST(RandomTest, DerivedDraws) {
    Random_SetSeed(0);
    EXPECT_EQ(Random_Below(10), kSeedZero[0] % 10);
    EXPECT_EQ(Random_Below(-10), kSeedZero[1] % 10);
    EXPECT_EQ(Random_Below(0), 0u);
    EXPECT_EQ(Random_Real(2.0), kSeedZero[2] / 4294967296.0 * 2.0);
    Random_SetSeed(99);
    for (int i = 0; i < 10000; ++i) {
        double r = Random_Real(1.0);
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
    }
    Random_SetSeed(0);
}

}  // namespace random_test
