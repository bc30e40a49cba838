/*
 * Checks the composing functions, and Picture_Stretch with them, on small pictures of one even
 * colour, where the expected bytes can be worked out by hand.
 */
#include "picture_compose.h"

#include <gtest/gtest.h>

namespace datafile {
namespace picture_compose_test {

RgbaPicture Solid(int32_t width, int32_t height, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    RgbaPicture p{width, height, {}};
    for (int32_t i = 0; i < width * height; ++i) p.pixels.insert(p.pixels.end(), {r, g, b, a});
    return p;
}

// Points into the picture's own pixels, so the picture must outlive the pointer.
const uint8_t* At(const RgbaPicture& p, int32_t x, int32_t y) { return &p.pixels[(static_cast<size_t>(y) * p.width + x) * 4]; }

TEST(PictureOver, MixesByAlphaAndComesBackFromTheOtherSideOnlyWhenWrapping) {
    RgbaPicture canvas = Solid(8, 2, 0, 0, 255, 255);
    // Four columns from 6 on a canvas 8 wide land on columns 6, 7, 0 and 1.
    Picture_Over(canvas, Solid(4, 2, 255, 0, 0, 128), 6, 0, true);
    // Red is 255 * 128 / 255 = 128, and the blue below keeps the remaining 127.
    EXPECT_EQ(At(canvas, 6, 0)[0], 128);
    EXPECT_EQ(At(canvas, 6, 0)[2], 127);
    EXPECT_EQ(At(canvas, 6, 0)[3], 255);
    EXPECT_EQ(At(canvas, 1, 1)[0], 128);  // wrapped in from the right edge
    // The first column past the wrapped part keeps the canvas colour.
    EXPECT_EQ(At(canvas, 2, 1)[0], 0);

    RgbaPicture clipped = Solid(8, 2, 0, 0, 0, 0);
    // Starting one row above the canvas, rows 1 and 2 of the picture land on rows 0 and 1, and its
    // rows 0 and 3 are dropped.
    Picture_Over(clipped, Solid(4, 4, 9, 9, 9, 255), 6, -1);
    EXPECT_EQ(At(clipped, 0, 0)[3], 0);
    EXPECT_EQ(At(clipped, 7, 1)[3], 255);
}

TEST(PictureStretch, FillsTheWholeFrameWhateverTheProportions) {
    // The sizes cover uneven enlarging both ways and shrinking to a single pixel.
    for (const auto& [width, height] : {std::pair{64, 32}, std::pair{32, 96}, std::pair{1, 1}}) {
        const RgbaPicture out = Picture_Stretch(Solid(3, 5, 40, 80, 120, 255), width, height);
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                ASSERT_EQ(At(out, x, y)[3], 255) << width << "x" << height << " at " << x << "," << y;
                // Averaging an even colour must return that same colour, with no darkening at the
                // edges.
                ASSERT_EQ(At(out, x, y)[1], 80);
            }
        }
    }
}

TEST(PictureWords, SplitsAtAnyRunOfBlanks) {
    EXPECT_EQ(Picture_Words("  a.png\tb.png  | c.png "), (std::vector<std::string>{"a.png", "b.png", "|", "c.png"}));
    EXPECT_TRUE(Picture_Words("   ").empty());
}

}  // namespace picture_compose_test
}  // namespace datafile
