#include "core/huge_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace huge_pages_test {

// Blocks of every size the runner asks for, from a line to more than a region, and blocks after one too large for
// the region in use: each is on a line, wholly writable, and shares no byte with another.
TEST(HugePagesTest, BlocksAreLineAlignedWritableAndApart) {
    const size_t sizes[] = {1, 64, 65, 4096, 40960, size_t{2} << 20, (size_t{3} << 20) + 1, 100, 327680, 8};
    std::vector<std::pair<uintptr_t, uintptr_t>> taken;
    for (const size_t size : sizes) {
        void* block = HugePages_Take(size);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 64, 0u) << size;
        std::memset(block, 0xA5, size);
        taken.emplace_back(reinterpret_cast<uintptr_t>(block), reinterpret_cast<uintptr_t>(block) + size);
    }
    std::sort(taken.begin(), taken.end());
    for (size_t i = 1; i < taken.size(); ++i) EXPECT_LE(taken[i - 1].second, taken[i].first);
}

// Small blocks share a region: a thousand of them take no more than one region more.
TEST(HugePagesTest, SmallBlocksShareARegion) {
    HugePages_Take(64);
    const size_t before = HugePages_RegionBytes();
    for (int i = 0; i < 1000; ++i) HugePages_Take(640);
    EXPECT_LE(HugePages_RegionBytes() - before, size_t{2} << 20);
}

// Tables: a large one is aligned to a huge page, a small one to a line; both are wholly writable and given back.
TEST(HugePagesTest, TablesAreAlignedByTheirSize) {
    const struct {
        size_t bytes;
        size_t alignment;
    } cases[] = {{0, 64}, {24, 64}, {kHugePageTableBytes - 1, 64}, {kHugePageTableBytes, size_t{2} << 20},
                 {(size_t{5} << 20) + 3, size_t{2} << 20}};
    for (const auto& c : cases) {
        void* table = HugePages_Allocate(c.bytes);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(table) % c.alignment, 0u) << c.bytes;
        std::memset(table, 0x5A, c.bytes);
        HugePages_Free(table);
    }
    std::vector<int, HugePageAllocator<int>> grown;
    for (int i = 0; i < 300000; ++i) grown.push_back(i);
    EXPECT_EQ(grown[299999], 299999);
}

}  // namespace huge_pages_test
