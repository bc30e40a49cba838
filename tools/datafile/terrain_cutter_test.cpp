/*
 * Tests the terrain cutter with pictures made on the spot. Hexagon and WavyGround give patterns
 * whose seams would show in the red channel, and Alpha and Red read single pixels back. Laying and
 * blending are tested directly on pictures in memory, while the three cutters read a PNG that
 * WriteHexagonFile puts in the temporary folder, so those tests also pass through encoding and
 * loading.
 */
#include "terrain_cutter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "png_encoder.h"

namespace datafile {
namespace terrain_cutter_test {

// A six-sided terrain tile as the packages draw them: opaque inside the hexagon, clear in the corners; its colour
// varies across so that seams show.
RgbaPicture Hexagon() {
    RgbaPicture tile{kTerrainTileSize, kTerrainTileSize, std::vector<uint8_t>(kTerrainTileSize * kTerrainTileSize * 4)};
    for (int32_t y = 0; y < tile.height; ++y) {
        for (int32_t x = 0; x < tile.width; ++x) {
            const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
            // The hexagon is 72 wide at mid height and narrows to about 36 at the top and bottom.
            // At a quarter of its height it reaches 27 to each side, so two tiles 54 apart just
            // touch there.
            const bool inside = std::abs(fy - 36.0f) <= 36.0f && std::abs(fx - 36.0f) <= 36.0f - std::abs(fy - 36.0f) / 2;
            if (!inside) continue;
            uint8_t* p = &tile.pixels[(static_cast<size_t>(y) * tile.width + x) * 4];
            // x and y stop at 71, so the products reach 213 at most and fit a byte.
            p[0] = static_cast<uint8_t>(x * 3), p[1] = static_cast<uint8_t>(y * 3), p[2] = 90, p[3] = 255;
        }
    }
    return tile;
}

std::string WriteHexagonFile() {
    const RgbaPicture tile = Hexagon();
    const std::vector<uint8_t> png = Png_Encode(tile.width, tile.height, tile.pixels);
    const std::string path = (std::filesystem::temp_directory_path() / "terrain_cutter_test_hexagon.png").string();
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before its path is returned. The name is fixed, and each call overwrites the file.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return path;
}

uint8_t Alpha(const RgbaPicture& p, int32_t x, int32_t y) { return p.pixels[(static_cast<size_t>(y) * p.width + x) * 4 + 3]; }

// Returns a signed 32-bit value, ready for the differences taken below.
int32_t Red(const RgbaPicture& p, int32_t x, int32_t y) { return p.pixels[(static_cast<size_t>(y) * p.width + x) * 4]; }

TEST(TerrainLay, SixSidedTilesCoverEveryPixelAndRepeatAcrossEveryHundredAndEightPixels) {
    // The sizes cover four whole repeats, a width that is no multiple of 108, and exactly one
    // repeat by one tile.
    for (const auto& [width, height] : {std::pair{432, 600}, std::pair{100, 50}, std::pair{108, 72}}) {
        const RgbaPicture ground = Terrain_Lay({Hexagon()}, width, height, 7);
        int32_t holes = 0;
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) holes += Alpha(ground, x, y) == 255 ? 0 : 1;
        }
        EXPECT_EQ(holes, 0) << width << " x " << height;
    }
    // With a width of whole repeats, the column past the right edge is the left edge: no seam where it tiles.
    const RgbaPicture ground = Terrain_Lay({Hexagon()}, 2 * kTerrainRepeat, 200, 7);
    for (int32_t y = 0; y < 200; ++y) {
        // Column 216 does not exist, so column 108 stands in for it: both lie a whole number of
        // repeats from the left edge. With a single tile in the list the random picks cannot
        // matter.
        EXPECT_EQ(Red(ground, 0, y), Red(ground, kTerrainRepeat, y)) << y;
    }
}

// A ground whose red channel waves with a period that no cell size divides: a plain cut would jump at its edges.
RgbaPicture WavyGround(int32_t size) {
    RgbaPicture ground{size, size, std::vector<uint8_t>(static_cast<size_t>(size) * size * 4, 255)};
    for (int32_t y = 0; y < size; ++y) {
        for (int32_t x = 0; x < size; ++x) {
            // The wave repeats every 37 pixels across and every 74 down, and its values stay
            // between 0 and 255.
            ground.pixels[(static_cast<size_t>(y) * size + x) * 4] =
                static_cast<uint8_t>(127.5 + 127.5 * std::sin((x + y * 0.5) * 6.2831853 / 37.0));
        }
    }
    return ground;
}

TEST(TerrainSeamlessCell, ACellMeetsItselfAsSmoothlyAsItsInsideRuns) {
    const RgbaPicture ground = WavyGround(96);
    const int32_t size = 32;
    const RgbaPicture cell = Terrain_SeamlessCell(ground, size);
    int32_t inside = 0, across = 0, down = 0;
    // inside is the largest step between neighbours within a row, and serves as the yardstick for
    // the two seams.
    for (int32_t y = 0; y < size; ++y) {
        for (int32_t x = 0; x + 1 < size; ++x) inside = std::max(inside, std::abs(Red(cell, x + 1, y) - Red(cell, x, y)));
        across = std::max(across, std::abs(Red(cell, 0, y) - Red(cell, size - 1, y)));
        // Here y counts columns, comparing the top row with the bottom one.
        down = std::max(down, std::abs(Red(cell, y, 0) - Red(cell, y, size - 1)));
    }
    // The two extra levels leave room for rounding.
    EXPECT_LE(across, inside + 2);
    EXPECT_LE(down, inside + 2);
    // A cell of 64 needs 128 pixels each way, and the ground has 96.
    EXPECT_THROW(Terrain_SeamlessCell(ground, 64), std::invalid_argument);
}

// Colours and seed keep the defaults of SpriteRecipe.
SpriteRecipe Recipe(const std::string& shape, int32_t width, int32_t height, const std::string& picture) {
    SpriteRecipe r;
    r.name = "test_" + shape;
    r.shape = shape;
    r.width = width;
    r.height = height;
    r.picture = picture;
    return r;
}

TEST(TerrainCut, GroundStandsInTheLowestRowsAndPoolsHoldTheirWaterInAnOval) {
    const std::string hexagon = WriteHexagonFile();
    const RgbaPicture ground = Terrain_CutGround(Recipe("ground", 216, 500, hexagon + " | " + hexagon), 0);
    for (int32_t x = 0; x < 216; x += 9) {
        // Row 52 is the top of the ground band. The edge can rise no higher than row 53, so this
        // row is clear for any seed.
        EXPECT_EQ(Alpha(ground, x, 500 - kGroundRows), 0) << x;  // above the wavy edge
        EXPECT_EQ(Alpha(ground, x, 499), 255) << x;
    }
    const RgbaPicture pool = Terrain_CutPool(Recipe("pool", 64, 32, hexagon), 0);
    // The corner lies outside the oval, while (32, 17) is almost at its centre, in the water.
    EXPECT_EQ(Alpha(pool, 0, 0), 0);
    EXPECT_EQ(Alpha(pool, 32, 17), 255);

    // Three entries for three cells of 32: terrain alone, terrain with a picture on it, and a
    // clear cell.
    const RgbaPicture sheet =
        Terrain_CutGroundTiles(Recipe("ground_tiles", 96, 32, hexagon + " " + hexagon + "+" + hexagon + " -"), 0);
    for (int32_t x = 0; x < 64; ++x) EXPECT_EQ(Alpha(sheet, x, 31), 255) << x;
    for (int32_t x = 64; x < 96; ++x) EXPECT_EQ(Alpha(sheet, x, 16), 0) << x;  // "-" leaves its cell clear
}

TEST(TerrainCut, ARecipeWithoutPicturesOrWithAMissingFileIsRefused) {
    EXPECT_THROW(Terrain_CutGround(Recipe("ground", 108, 500, ""), 0), std::invalid_argument);
    // The missing flower file is not what fails here: the empty terrain part is refused before any
    // loading.
    EXPECT_THROW(Terrain_CutGround(Recipe("ground", 108, 500, "| /nowhere/flower.png"), 0), std::invalid_argument);
    EXPECT_THROW(Terrain_CutGroundTiles(Recipe("ground_tiles", 64, 32, " "), 0), std::invalid_argument);
    // This list does name a terrain file, so it passes that check and fails on loading, hence the
    // other exception type.
    EXPECT_THROW(Terrain_CutPool(Recipe("pool", 64, 32, "/nowhere/water.png"), 0), std::runtime_error);
}

}  // namespace terrain_cutter_test
}  // namespace datafile
