/*
 * Checks the packer on a large mixed batch and the blit on a page small enough to work out by
 * hand. The batch's sizes come from arithmetic, so each run sees the same input, and every place
 * is compared with the page border, the places before it and a second packing.
 */
#include "texture_packer.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace datafile {
namespace texture_packer_test {

// Grows both images by gap on each side, so neighbours need twice the gap between them: with gap
// 1, an image at x 1 of width 8 allows the next at x 11.
bool Overlap(const PackPlace& a, PackSize as, const PackPlace& b, PackSize bs, int32_t gap) {
    return a.page == b.page && a.x - gap < b.x + bs.width + gap && b.x - gap < a.x + as.width + gap &&
           a.y - gap < b.y + bs.height + gap && b.y - gap < a.y + as.height + gap;
}

TEST(TexturePacker, PlacesEveryImageInsideAPageApartFromTheOthersTheSameWayEveryTime) {
    std::vector<PackSize> sizes;
    for (int32_t i = 0; i < 300; ++i) sizes.push_back({8 + (i * 37) % 120, 8 + (i * 53) % 90});
    sizes.push_back({254, 254});  // fills a page with its gap
    const PackResult packed = Texture_Pack(sizes, 256, 1);
    ASSERT_EQ(packed.places.size(), sizes.size());
    // The 254 image leaves no room beside it, so the others must take at least two pages.
    EXPECT_GT(packed.pageCount, 2);
    for (size_t i = 0; i < sizes.size(); ++i) {
        const PackPlace& p = packed.places[i];
        EXPECT_GE(p.x, 1);
        EXPECT_GE(p.y, 1);
        EXPECT_LE(p.x + sizes[i].width, 255) << i;
        EXPECT_LE(p.y + sizes[i].height, 255) << i;
        EXPECT_LT(p.page, packed.pageCount);
        for (size_t j = 0; j < i; ++j) ASSERT_FALSE(Overlap(p, sizes[i], packed.places[j], sizes[j], 1)) << i << " " << j;
    }
    const PackResult again = Texture_Pack(sizes, 256, 1);
    for (size_t i = 0; i < sizes.size(); ++i) {
        EXPECT_EQ(again.places[i].page, packed.places[i].page);
        EXPECT_EQ(again.places[i].x, packed.places[i].x);
        EXPECT_EQ(again.places[i].y, packed.places[i].y);
    }
    EXPECT_EQ(Texture_Pack({}, 256, 1).pageCount, 0);
    // 255 plus a gap on both sides is 257, one more than the page.
    EXPECT_THROW(Texture_Pack({{255, 10}}, 256, 1), std::invalid_argument);
    EXPECT_THROW(Texture_Pack({{0, 10}}, 256, 1), std::invalid_argument);
}

TEST(TexturePacker, BlitsRowsIntoThePage) {
    std::vector<uint8_t> page(4 * 4 * 4, 0);
    std::vector<uint8_t> image(2 * 2 * 4);
    for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i + 1);
    Texture_Blit(page, 4, image, {2, 2}, 1, 2);
    EXPECT_EQ(page[(2 * 4 + 1) * 4], 1);
    // Alpha of the image's second pixel: its byte 7, which holds 8.
    EXPECT_EQ(page[(2 * 4 + 2) * 4 + 3], 8);
    EXPECT_EQ(page[(3 * 4 + 1) * 4], 9);
    EXPECT_EQ(page[(3 * 4 + 3) * 4], 0);
    EXPECT_EQ(page[(1 * 4 + 1) * 4], 0);
}

}  // namespace texture_packer_test
}  // namespace datafile
