/*
 * Builds ground pictures from terrain tiles. Terrain_Lay spreads the tiles over a surface, and the
 * three cutters shape it: Terrain_CutGroundTiles blends it into cells through
 * Terrain_SeamlessCell, Terrain_CutGround trims it below a wavy edge, and Terrain_CutPool keeps an
 * oval. Random choices come from dice seeded by the recipe's seed and the frame, so the order of
 * the draws is part of the result: adding or moving one changes the pictures.
 */
#include "terrain_cutter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "picture_compose.h"
#include "seeded_dice.h"

namespace datafile {
namespace {

constexpr float kTwoPi = 6.2831853f;

// Points at the red byte of a pixel, with no check of x and y. The pointer holds as long as the
// pixel vector is not resized.
uint8_t* At(RgbaPicture& p, int32_t x, int32_t y) { return &p.pixels[(static_cast<size_t>(y) * p.width + x) * 4]; }

// Scales the three colour bytes and leaves alpha alone. A factor above 1 brightens, with the clamp
// stopping at 255; the pool's glint relies on this.
void Darken(uint8_t* pixel, float factor) {
    for (int c = 0; c < 3; ++c) pixel[c] = static_cast<uint8_t>(std::clamp(pixel[c] * factor, 0.0f, 255.0f));
}

// The list split at "|": the terrain files before it, the scattered pictures after it.
void SplitList(const std::string& list, std::vector<std::string>& terrain, std::vector<std::string>& scattered) {
    bool after = false;
    for (const std::string& word : Picture_Words(list)) {
        if (word == "|") {
            after = true;
        } else {
            (after ? scattered : terrain).push_back(word);
        }
    }
}

// The terrain list is checked before any file is loaded, so a list holding nothing before "|"
// throws. A caller that passes no scattered list has the words after "|" ignored.
std::vector<RgbaPicture> TerrainOf(const SpriteRecipe& r, std::vector<std::string>* scattered = nullptr) {
    std::vector<std::string> terrain, rest;
    SplitList(r.picture, terrain, rest);
    if (terrain.empty()) throw std::invalid_argument("sprite " + r.name + " names no terrain picture");
    if (scattered != nullptr) *scattered = rest;
    return Picture_LoadAll(terrain);
}

RgbaPicture Blank(const SpriteRecipe& r) {
    return RgbaPicture{r.width, r.height, std::vector<uint8_t>(static_cast<size_t>(r.width) * r.height * 4)};
}

// A wavy line of whole waves across the width, so that it meets itself at the edges.
float EdgeAt(int32_t x, int32_t width, float base, float k1, float k2, float phase) {
    // u runs through one full turn across the width, so k1 and k2 must be whole numbers for the
    // ends to meet. The two waves together move the line at most 13 pixels from base.
    const float u = kTwoPi * static_cast<float>(x) / static_cast<float>(width);
    return base + 9.0f * std::sin(k1 * u + phase) + 4.0f * std::sin(k2 * u + 2.0f * phase);
}

}  // namespace

RgbaPicture Terrain_Lay(const std::vector<RgbaPicture>& tiles, int32_t width, int32_t height, uint32_t seed) {
    RgbaPicture out{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    if (tiles.empty() || width <= 0 || height <= 0) return out;
    SeededDice pick(seed);
    constexpr int32_t step = kTerrainRepeat / 2, half = kTerrainTileSize / 2;
    // Starts one column and one row outside the picture, so that tiles hanging in from the left
    // and the top fill the edges.
    for (int32_t column = -1; column * step < width + kTerrainTileSize; ++column) {
        // In C++ -1 % 2 is -1, so adding 2 and taking the remainder again makes column -1 odd, and
        // it is lowered like the other odd columns.
        const int32_t lower = (column % 2 + 2) % 2 == 1 ? half : 0;
        for (int32_t row = -1; row * kTerrainTileSize + lower - half < height; ++row) {
            const RgbaPicture& tile = tiles[static_cast<size_t>(pick.Whole(0, static_cast<int32_t>(tiles.size()) - 1))];
            // A picture that is not exactly 72 pixels in size is centred on its place: one 80 wide
            // starts 4 pixels further left.
            const int32_t left = column * step - (tile.width - kTerrainTileSize) / 2;
            const int32_t top = row * kTerrainTileSize + lower - (tile.height - kTerrainTileSize) / 2;
            Picture_Over(out, tile, left, top, true);
        }
    }
    return out;
}

RgbaPicture Terrain_SeamlessCell(const RgbaPicture& ground, int32_t size) {
    RgbaPicture out{size, size, std::vector<uint8_t>(static_cast<size_t>(size) * size * 4)};
    if (ground.width < 2 * size || ground.height < 2 * size) {
        throw std::invalid_argument("the ground is too small for a seamless cell of " + std::to_string(size));
    }
    // Takes the window of two sizes each way from the middle of the ground.
    const int32_t left = (ground.width - 2 * size) / 2, top = (ground.height - 2 * size) / 2;
    for (int32_t y = 0; y < size; ++y) {
        const float wy = static_cast<float>(y) / static_cast<float>(size);
        for (int32_t x = 0; x < size; ++x) {
            const float wx = static_cast<float>(x) / static_cast<float>(size);
            // The weights add up to 1. With size 32, pixel (0, 0) comes wholly from offset (32,
            // 32), while pixel (31, 0) takes 31/32 from offset (0, 32). In the ground those two
            // spots are columns 32 and 31 of the same row, which is why the right edge runs on
            // into the left one.
            const float weights[4] = {wx * wy, (1 - wx) * wy, wx * (1 - wy), (1 - wx) * (1 - wy)};
            const int32_t offsets[4][2] = {{0, 0}, {size, 0}, {0, size}, {size, size}};
            float sum[4] = {};
            for (int i = 0; i < 4; ++i) {
                const uint8_t* p =
                    &ground.pixels[(static_cast<size_t>(top + y + offsets[i][1]) * ground.width + left + x + offsets[i][0]) * 4];
                for (int c = 0; c < 4; ++c) sum[c] += p[c] * weights[i];
            }
            uint8_t* q = At(out, x, y);
            for (int c = 0; c < 4; ++c) q[c] = static_cast<uint8_t>(std::clamp(std::lround(sum[c]), 0L, 255L));
        }
    }
    return out;
}

RgbaPicture Terrain_CutGroundTiles(const SpriteRecipe& r, int32_t frame) {
    RgbaPicture sheet = Blank(r);
    const std::vector<std::string> entries = Picture_Words(r.picture);
    if (entries.empty()) throw std::invalid_argument("sprite " + r.name + " names no terrain picture");
    // Cells are squares of the image's height, which must be above zero because the loop advances
    // by it.
    const int32_t cell = r.height;
    for (int32_t left = 0, k = 0; left < r.width; left += cell, ++k) {
        // Entries start over when there are more cells than entries: four cells with three entries
        // use 0, 1, 2, 0.
        const std::string& entry = entries[static_cast<size_t>(k) % entries.size()];
        if (entry == "-") continue;  // a clear cell
        const size_t plus = entry.find('+');
        RgbaPicture square{cell, cell, std::vector<uint8_t>(static_cast<size_t>(cell) * cell * 4)};
        // A "+" at position 0 means there is no terrain, so the square stays clear. Without any
        // "+", plus is npos and substr takes the whole entry as the terrain file.
        if (plus != 0) {
            const std::vector<RgbaPicture> terrain = {Picture_Load(entry.substr(0, plus))};
            // Terrain_SeamlessCell refuses ground less than two cells wide or high. A cell of 32
            // gets max(128, 144) = 144 pixels, a cell of 64 gets 256.
            const int32_t groundSize = std::max(4 * cell, 2 * kTerrainTileSize);
            square = Terrain_SeamlessCell(
                Terrain_Lay(terrain, groundSize, groundSize, r.seed * 31u + static_cast<uint32_t>(k) * 7u + frame),
                cell);
        }
        if (plus != std::string::npos) {
            RgbaPicture decal = Picture_Trim(Picture_Load(entry.substr(plus + 1)));
            // A decal that already fits keeps its size; one too large in either direction goes
            // through Picture_Fit. The centring below uses the size left after trimming.
            if (decal.width > cell || decal.height > cell) decal = Picture_Trim(Picture_Fit(decal, cell, cell));
            Picture_Over(square, decal, (cell - decal.width) / 2, (cell - decal.height) / 2);
        }
        Picture_Over(sheet, square, left, 0);
    }
    return sheet;
}

RgbaPicture Terrain_CutGround(const SpriteRecipe& r, int32_t frame) {
    std::vector<std::string> scatteredFiles;
    const std::vector<RgbaPicture> terrain = TerrainOf(r, &scatteredFiles);
    const uint32_t seed = r.seed * 131u + static_cast<uint32_t>(frame);
    RgbaPicture out = Terrain_Lay(terrain, r.width, r.height, seed);
    // Mixed before the rim is drawn and the pictures are scattered, so both keep their own
    // colours.
    if (r.colours.size() > 1) Picture_MixTowards(out, r.colours[1], 0.45f);
    SeededDice wave(seed);
    // floor makes k1 and k2 whole, as EdgeAt needs for a line that closes across the width.
    const float k1 = std::floor(wave.Between(1, 3)), k2 = std::floor(wave.Between(4, 7)), phase = wave.Between(0, 6);
    // The 14 pixels leave room for the 13 the edge can rise. At height 500 the band starts at row
    // 52 and base is 66, so the edge stays between 53 and 79.
    const float base = static_cast<float>(std::max(0, r.height - kGroundRows)) + 14.0f;
    const uint32_t rim = r.colours.empty() ? 0x303020 : r.colours[0];
    for (int32_t x = 0; x < r.width; ++x) {
        const float edge = EdgeAt(x, r.width, base, k1, k2, phase);
        for (int32_t y = 0; y < r.height; ++y) {
            uint8_t* p = At(out, x, y);
            const float below = static_cast<float>(y) - edge;
            if (below < 0) {
                p[3] = 0;
            } else if (below < 4) {  // the rim: the ground's edge seen side on
                p[0] = static_cast<uint8_t>(rim >> 16), p[1] = static_cast<uint8_t>(rim >> 8);
                p[2] = static_cast<uint8_t>(rim);
            } else if (below < 40) {  // in the rim's shade
                // The shade fades with depth: the factor is 0.72 just under the rim, 0.86 at 22
                // pixels and close to 1 at 40.
                Darken(p, 0.72f + 0.28f * (below - 4) / 36);
            }
        }
    }
    const std::vector<RgbaPicture> scattered = Picture_LoadAll(scatteredFiles);
    if (scattered.empty()) return out;
    // A changed seed gives the scatter its own sequence instead of repeating the one behind the
    // tiles and the wave.
    SeededDice place(seed ^ 0x5CA77E2Du);
    // One picture for every 9000 pixels of the band, rounded down: a width of 216 gives 96768 /
    // 9000 = 10, and widths under 21 give none.
    const int32_t count = r.width * kGroundRows / 9000;
    for (int32_t i = 0; i < count; ++i) {
        const RgbaPicture& picture = scattered[static_cast<size_t>(place.Whole(0, static_cast<int32_t>(scattered.size()) - 1))];
        const int32_t x = place.Whole(0, r.width - 1);
        // Centres stay at least 30 rows below base and, where the height allows, 40 above the
        // bottom. The max keeps the range from turning over in a low image.
        const int32_t y = place.Whole(static_cast<int32_t>(base) + 30, std::max(static_cast<int32_t>(base) + 30, r.height - 40));
        Picture_Over(out, picture, x - picture.width / 2, y - picture.height / 2, true);
    }
    return out;
}

RgbaPicture Terrain_CutPool(const SpriteRecipe& r, int32_t frame) {
    const RgbaPicture water = Terrain_Lay(TerrainOf(r), r.width, r.height, r.seed + static_cast<uint32_t>(frame));
    RgbaPicture out = Blank(r);
    const float W = static_cast<float>(r.width), H = static_cast<float>(r.height);
    // The oval sits a little low, from 13% to 97% of the height. The bank is a tenth of the height
    // but at least 2 pixels.
    const float cx = W * 0.5f, cy = H * 0.55f, rx = W * 0.48f, ry = H * 0.42f, bank = std::max(2.0f, H * 0.1f);
    const uint32_t rim = r.colours.empty() ? 0x6A5A40 : r.colours[0];
    for (int32_t y = 0; y < r.height; ++y) {
        for (int32_t x = 0; x < r.width; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - cx) / rx, dy = (static_cast<float>(y) + 0.5f - cy) / ry;
            // Distance measured in radii: 0 at the centre, 1 on the outer edge, whatever the
            // oval's proportions.
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d > 1.0f) continue;
            uint8_t* q = At(out, x, y);
            // The bank as a share of the shorter radius. At 64 x 32 it is 3.2 / 13.44, so inner is
            // about 0.76; the same share of the longer radius makes the bank wider at the sides.
            const float inner = 1.0f - bank / std::min(rx, ry);
            if (d > inner) {
                // The bank, lit from above: lighter on the far side, darker on the near one.
                const float light = dy < 0 ? 1.1f : 0.8f;
                q[0] = static_cast<uint8_t>(std::min(255.0f, ((rim >> 16) & 0xFF) * light));
                q[1] = static_cast<uint8_t>(std::min(255.0f, ((rim >> 8) & 0xFF) * light));
                q[2] = static_cast<uint8_t>(std::min(255.0f, (rim & 0xFF) * light));
                // The outermost 3% is partly clear, which softens the outline.
                q[3] = static_cast<uint8_t>(d > 0.97f ? 160 : 255);
                continue;
            }
            const uint8_t* p = &water.pixels[(static_cast<size_t>(y) * water.width + x) * 4];
            for (int c = 0; c < 4; ++c) q[c] = p[c];
            q[3] = 255;
            // The far bank's shadow on the water, and a glint where the sky shows.
            if (dy < 0 && d > inner - 0.18f) Darken(q, 0.7f);
            // The glint is a flat ellipse up and left of the centre, about 0.14 of the radius to
            // each side and 0.06 up and down.
            const float gx = dx + 0.3f, gy = dy + 0.2f;
            if (gx * gx * 4 + gy * gy * 25 < 0.08f) Darken(q, 1.35f);
        }
    }
    return out;
}

}  // namespace datafile
