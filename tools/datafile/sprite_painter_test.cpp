/*
 * Checks Sprite_PaintFrames by what it returns: Recipe builds an order, the painter turns it into
 * frames of RGBA bytes, and the tests judge those bytes, often through Covered, which ignores
 * colour. The first test holds a list of shapes to shared promises of frame count, size and
 * repeatability. The later ones check what a single shape needs where it is used, such as wedges
 * closing into a circle or a backdrop meeting itself at its sides.
 */
#include "sprite_painter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace datafile {
namespace sprite_painter_test {

// Gives a 32 x 32 recipe; a test that needs another size overwrites width and height before
// painting.
SpriteRecipe Recipe(const std::string& shape, int32_t frames, std::vector<uint32_t> colours, uint32_t seed = 1) {
    SpriteRecipe r;
    r.name = "spr_test";
    r.shape = shape;
    r.width = 32;
    r.height = 32;
    r.frames = frames;
    r.colours = std::move(colours);
    r.seed = seed;
    return r;
}

// Starts at byte 3 and steps by 4, so it reads the alpha bytes; a faint pixel counts the same as
// an opaque one.
size_t Covered(const std::vector<uint8_t>& rgba) {
    size_t covered = 0;
    for (size_t i = 3; i < rgba.size(); i += 4) covered += rgba[i] != 0;
    return covered;
}

TEST(SpritePainter, EveryShapePaintsItsFramesAtTheSizeGivenTheSameWayEveryTime) {
    for (const char* shape : {"plain", "critter", "bird", "plant", "fruit", "pond", "egg", "block", "trunk",
                              "tree_foot", "log", "canopy", "background", "icon", "panel", "ring", "aura", "drop",
                              "pointer", "portal", "tiles", "wedge"}) {
        const SpriteRecipe recipe = Recipe(shape, 3, {0x804020, 0x20A040, 0x101010, 0x2040C0});
        const std::vector<std::vector<uint8_t>> frames = Sprite_PaintFrames(recipe);
        ASSERT_EQ(frames.size(), 3u) << shape;
        for (const std::vector<uint8_t>& frame : frames) {
            ASSERT_EQ(frame.size(), 32u * 32u * 4u) << shape;
            // A low floor out of 1024 pixels: it catches a blank frame without tying the test to a
            // particular look.
            EXPECT_GT(Covered(frame), 8u) << shape;
        }
        // Painting again must give the same bytes, so state carried over between calls or an
        // unseeded random choice would fail here.
        EXPECT_EQ(frames, Sprite_PaintFrames(recipe)) << shape;
    }
    EXPECT_THROW(Sprite_PaintFrames(Recipe("blob", 1, {})), std::invalid_argument);
}

TEST(SpritePainter, SpeciesDifferByBuildAndColourAndPosesDifferByFrame) {
    const auto fox = Sprite_PaintFrames(Recipe("critter", 12, {0xE06820, 0xF8F0E8, 0x101010}, 171));
    const auto wolf = Sprite_PaintFrames(Recipe("critter", 12, {0x707880, 0xC8C8C8, 0xF0D020}, 212));
    // Shares its seed with the fox and its colours with the wolf, so each comparison with it
    // varies one input alone.
    const auto foxBuildInGrey = Sprite_PaintFrames(Recipe("critter", 12, {0x707880, 0xC8C8C8, 0xF0D020}, 171));
    EXPECT_NE(fox[0], wolf[0]);
    EXPECT_NE(foxBuildInGrey[0], wolf[0]);  // the same colours, another silhouette
    // The count is blind to colour, so a difference here comes from the outline.
    EXPECT_NE(Covered(fox[0]), Covered(wolf[0]));
    // Rest, move and sleep poses (frames 0, 2 and 4) all differ.
    EXPECT_NE(fox[0], fox[2]);
    EXPECT_NE(fox[0], fox[4]);
    EXPECT_NE(fox[2], fox[4]);
}

// Twelve wedges, each turned a twelfth further about the middle of its left edge, fill the round timer: every point
// near enough to the middle is covered, none beyond the wedge's length.
TEST(SpritePainter, TwelveWedgesTurnedAboutTheirOriginFillACircle) {
    SpriteRecipe recipe = Recipe("wedge", 1, {0xFFFFFF});
    recipe.width = 22;
    recipe.height = 12;
    const std::vector<uint8_t> wedge = Sprite_PaintFrames(recipe)[0];
    const float half = static_cast<float>(recipe.height) / 2;
    int32_t holes = 0, outside = 0;
    for (int32_t y = -30; y < 30; ++y) {
        for (int32_t x = -30; x < 30; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            int32_t covering = 0;
            for (int32_t k = 0; k < 12; ++k) {
                // Instead of turning the wedge forward, the point is turned back by k times 30
                // degrees and then moved down by half, because the pivot sits at row 6 of the
                // image. For k = 3 the point (0.5, 10.5) becomes about (10.5, 5.5), which is pixel
                // (10, 5) on the wedge's axis.
                const float a = -static_cast<float>(k) * 3.14159265f / 6;
                const float wx = std::cos(a) * px - std::sin(a) * py, wy = std::sin(a) * px + std::cos(a) * py + half;
                // Rounding down matters left of and above the image: a plain cast would turn -0.4
                // into 0 and count the point as inside, while floor gives -1 and the next line
                // skips it.
                const int32_t ix = static_cast<int32_t>(std::floor(wx)), iy = static_cast<int32_t>(std::floor(wy));
                if (ix < 0 || iy < 0 || ix >= recipe.width || iy >= recipe.height) continue;
                covering += wedge[(static_cast<size_t>(iy) * recipe.width + ix) * 4 + 3] != 0;
            }
            const float r = std::hypot(px, py);
            // The 3 pixels around the pivot and the band from 20 to 23 are left unjudged, as the
            // wedges' pixel edges are uneven there.
            if (r > 3 && r < 20 && covering == 0) ++holes;
            if (r > 23 && covering > 0) ++outside;
        }
    }
    EXPECT_EQ(holes, 0);
    EXPECT_EQ(outside, 0);
}

// A ground sheet covers every pixel, so laid tiles hide what is behind them, and its four cells differ.
TEST(SpritePainter, AGroundSheetIsOpaqueWithFourDifferentCells) {
    SpriteRecipe recipe = Recipe("tiles", 1, {0x5E8C3A, 0xB89A68, 0x3E6E22, 0xE8D060}, 326);
    recipe.width = 128;
    const std::vector<uint8_t> sheet = Sprite_PaintFrames(recipe)[0];
    EXPECT_EQ(Covered(sheet), 128u * 32u);
    std::vector<std::vector<uint8_t>> cells(4);
    for (size_t y = 0; y < 32; ++y) {
        for (size_t k = 0; k < 4; ++k) {
            // Start of cell k's part of row y, in bytes: for y = 1 and k = 2 it is (128 + 64) * 4
            // = 768.
            const auto row = sheet.begin() + static_cast<std::ptrdiff_t>((y * 128 + k * 32) * 4);
            cells[k].insert(cells[k].end(), row, row + 32 * 4);
        }
    }
    for (size_t a = 0; a < 4; ++a) {
        // Starting b after a compares each pair once, six in all.
        for (size_t b = a + 1; b < 4; ++b) EXPECT_NE(cells[a], cells[b]) << a << " " << b;
    }
}

TEST(SpritePainter, BackdropsTileSideBySide) {
    SpriteRecipe recipe = Recipe("background", 1, {0x70B0E8, 0xC8E8F8, 0x4A7A2A, 0x2A6A20}, 336);
    recipe.width = 256;
    recipe.height = 120;
    const std::vector<uint8_t> image = Sprite_PaintFrames(recipe)[0];
    // The first and last columns belong to neighbouring places of one wave: nearly the same.
    int32_t differing = 0;
    for (int32_t y = 0; y < recipe.height; ++y) {
        const size_t left = static_cast<size_t>(y) * 256 * 4, right = left + 255 * 4;
        // The + 1 picks the green byte of the row's first and last pixels.
        differing += image[left + 1] != image[right + 1];
    }
    // The two columns are neighbours on the wave, not equals, so 4 of the 120 rows may differ.
    EXPECT_LE(differing, 4);
}

}  // namespace sprite_painter_test
}  // namespace datafile
