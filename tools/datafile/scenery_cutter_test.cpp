/*
 * Runs the scene and gateway shapes on one generated grey square and looks at single pixels placed
 * so that the expected colour follows from the geometry. GreySquareFile writes the picture, Recipe
 * puts its path into a recipe, and At reads a pixel of the result.
 */
#include "scenery_cutter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "png_encoder.h"

namespace datafile {
namespace scenery_cutter_test {

// A grey square picture with a clear border, written where the recipes can name it.
std::string GreySquareFile() {
    constexpr int32_t side = 40;
    std::vector<uint8_t> rgba(side * side * 4, 0);
    // Trimming leaves the opaque 32 x 32 middle, on which the positions tested below depend.
    for (int32_t y = 4; y < side - 4; ++y) {
        for (int32_t x = 4; x < side - 4; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * side + x) * 4];
            p[0] = p[1] = p[2] = 100, p[3] = 255;
        }
    }
    const std::vector<uint8_t> png = Png_Encode(side, side, rgba);
    const std::string path = (std::filesystem::temp_directory_path() / "scenery_cutter_test_square.png").string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return path;
}

SpriteRecipe Recipe(const std::string& shape, int32_t width, int32_t height, const std::string& picture,
                    std::vector<uint32_t> colours) {
    SpriteRecipe r;
    r.name = "test_" + shape;
    r.shape = shape;
    r.width = width;
    r.height = height;
    r.picture = picture;
    r.colours = std::move(colours);
    return r;
}

// Points into p, so p must outlive the result; x and y are not checked.
const uint8_t* At(const RgbaPicture& p, int32_t x, int32_t y) { return &p.pixels[(static_cast<size_t>(y) * p.width + x) * 4]; }

TEST(SceneryCut, AViewWithoutColoursLeavesItsSkyClearForTheViewBehind) {
    const std::string square = GreySquareFile();
    const RgbaPicture sky = Scenery_CutScene(Recipe("scene", 108, 200, "| " + square, {0x102030, 0x405060}), 0);
    // The horizon is at 200 / 5 = 40 and the 32-pixel squares of the far row reach no higher than
    // row 12, so row 0 shows sky alone.
    EXPECT_EQ(At(sky, 50, 0)[3], 255);
    EXPECT_EQ(At(sky, 50, 0)[2], 0x30);
    const RgbaPicture clear = Scenery_CutScene(Recipe("scene", 108, 200, "| " + square, {}), 0);
    EXPECT_EQ(At(clear, 50, 0)[3], 0);
}

TEST(SceneryCut, AWayOutGlowsInItsDoorwayOnlyWhenOpenAndOnlyWhereThePictureShows) {
    // The trimmed square fits unscaled at x 16 to 47; the glow is centred on (32, 19.2) with a
    // radius of 7.04.
    const SpriteRecipe gate = Recipe("gateway", 64, 32, GreySquareFile(), {0xFFFF00});
    const RgbaPicture closed = Scenery_CutGateway(gate, 0), open = Scenery_CutGateway(gate, 1);
    EXPECT_EQ(At(closed, 32, 19)[0], 100);
    // The share is about 0.745 here, so red rises from 100 to about 215 and blue falls to about
    // 26.
    EXPECT_GT(At(open, 32, 19)[0], 150);  // towards the yellow glow
    EXPECT_LT(At(open, 32, 19)[2], 100);
    EXPECT_EQ(At(open, 0, 0)[3], 0);
    // This pixel lies on the opaque square about 3 radii from the centre, so it tests the reach of
    // the glow and not the alpha check.
    EXPECT_EQ(At(open, 18, 2)[0], At(closed, 18, 2)[0]);  // far from the doorway nothing changes
    EXPECT_THROW(Scenery_CutGateway(Recipe("gateway", 32, 32, "", {}), 0), std::invalid_argument);
}

}  // namespace scenery_cutter_test
}  // namespace datafile
