/*
 * Composes scenery frames from the picture files a recipe names. Scenery_CutScene paints from back
 * to front: a sky gradient, terrain below the horizon, then two rows of standing pictures, with
 * terrain and rows sharing one seed. Scenery_CutFill and Scenery_CutGateway pick one file by frame
 * number, trim it and size it to the frame, and the gateway adds a light on odd frames. Both throw
 * when no file is named, before the frame number is divided by the file count.
 */
#include "scenery_cutter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "picture_compose.h"
#include "seeded_dice.h"
#include "terrain_cutter.h"

namespace datafile {
namespace {

uint32_t ColourOr(const SpriteRecipe& r, size_t i, uint32_t otherwise) {
    return i < r.colours.size() ? r.colours[i] : otherwise;
}

// Mixes each 8-bit channel on its own: halfway from 0x70B0E8 to 0xC8E8F8 is 0x9CCCF0. t must stay
// within 0 to 1, as a channel that leaves its byte would spill into its neighbour.
uint32_t Between(uint32_t a, uint32_t b, float t) {
    uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        const float x = static_cast<float>((a >> shift) & 0xFF), y = static_cast<float>((b >> shift) & 0xFF);
        out |= static_cast<uint32_t>(x + (y - x) * t) << shift;
    }
    return out;
}

// One row of the pictures standing on the line at y, side by side across the whole width with seeded gaps.
void StandInRow(RgbaPicture& canvas, const std::vector<RgbaPicture>& pictures, int32_t y, uint32_t haze, float share,
                SeededDice& dice) {
    for (int32_t x = dice.Whole(0, 40); x < canvas.width;) {
        // A copy, since haze is mixed into it and the same picture may be drawn again; pictures
        // must not be empty.
        RgbaPicture picture = pictures[static_cast<size_t>(dice.Whole(0, static_cast<int32_t>(pictures.size()) - 1))];
        Picture_MixTowards(picture, haze, share);
        Picture_Over(canvas, picture, x, y - picture.height + dice.Whole(0, 10), true);
        // Stepping by about two thirds of the width lets neighbours overlap: a picture 60 wide
        // steps 30 to 60. The floor of 16 keeps the loop advancing when pictures are narrow.
        x += std::max(16, picture.width * 2 / 3 + dice.Whole(-10, 20));
    }
}

}  // namespace

RgbaPicture Scenery_CutScene(const SpriteRecipe& r, int32_t frame) {
    std::vector<std::string> terrainFiles, standing;
    bool after = false;
    for (const std::string& word : Picture_Words(r.picture)) {
        if (word == "|") {
            after = true;
        } else {
            (after ? standing : terrainFiles).push_back(word);
        }
    }
    const uint32_t top = ColourOr(r, 0, 0x70B0E8), horizonSky = ColourOr(r, 1, 0xC8E8F8);
    const uint32_t haze = ColourOr(r, 2, horizonSky);
    const int32_t horizon = r.height / 5;
    const uint8_t skyAlpha = r.colours.empty() ? 0 : 255;
    RgbaPicture out{r.width, r.height, std::vector<uint8_t>(static_cast<size_t>(r.width) * r.height * 4)};
    for (int32_t y = 0; y < r.height; ++y) {
        // With a height of 200 the horizon is row 40: the rows above it run from top towards
        // horizonSky, and the clamp holds horizonSky from there down.
        const uint32_t sky = Between(top, horizonSky, std::min(1.0f, static_cast<float>(y) / static_cast<float>(horizon)));
        for (int32_t x = 0; x < r.width; ++x) {
            uint8_t* p = &out.pixels[(static_cast<size_t>(y) * r.width + x) * 4];
            p[0] = static_cast<uint8_t>(sky >> 16), p[1] = static_cast<uint8_t>(sky >> 8), p[2] = static_cast<uint8_t>(sky);
            p[3] = skyAlpha;
        }
    }
    // The factor keeps recipes with neighbouring seeds apart for their first 977 frames: seed 2,
    // frame 5 gives 1959.
    const uint32_t seed = r.seed * 977u + static_cast<uint32_t>(frame);
    if (!terrainFiles.empty()) {
        RgbaPicture land = Terrain_Lay(Picture_LoadAll(terrainFiles), r.width, r.height - horizon, seed);
        Picture_MixTowards(land, haze, 0.3f);
        Picture_Over(out, land, 0, horizon);
    }
    if (!standing.empty()) {
        std::vector<RgbaPicture> pictures;
        // Clear rows under a picture would leave it floating above its line, so they are trimmed
        // off.
        for (const RgbaPicture& picture : Picture_LoadAll(standing)) pictures.push_back(Picture_Trim(picture));
        SeededDice dice(seed);
        // The far row goes first, so that the nearer one, 36 pixels lower and less hazy, is laid
        // over it.
        StandInRow(out, pictures, horizon + 4, haze, 0.45f, dice);
        StandInRow(out, pictures, horizon + 40, haze, 0.2f, dice);
    }
    return out;
}

RgbaPicture Scenery_CutFill(const SpriteRecipe& r, int32_t frame) {
    const std::vector<std::string> files = Picture_Words(r.picture);
    if (files.empty()) throw std::invalid_argument("sprite " + r.name + " names no picture");
    const RgbaPicture picture = Picture_Load(files[static_cast<size_t>(frame) % files.size()]);
    RgbaPicture out = Picture_Stretch(Picture_Trim(picture), r.width, r.height);
    if (!r.colours.empty()) Picture_MixTowards(out, r.colours[0], 0.35f);
    return out;
}

RgbaPicture Scenery_CutGateway(const SpriteRecipe& r, int32_t frame) {
    const std::vector<std::string> files = Picture_Words(r.picture);
    if (files.empty()) throw std::invalid_argument("sprite " + r.name + " names no picture");
    RgbaPicture out = Picture_Fit(Picture_Trim(Picture_Load(files[static_cast<size_t>(frame) % files.size()])), r.width, r.height);
    if (r.colours.size() > 1) Picture_MixTowards(out, r.colours[1], 0.25f);
    // Parity picks closed or open while the remainder picks the file: one file gives both states
    // of itself, but with two files the first is always closed and the second always open.
    if (frame % 2 == 0) return out;
    // The open way: a light from inside, strongest in the doorway low in the middle, only where the picture shows.
    const uint32_t glow = ColourOr(r, 0, 0xF0F080);
    const float cx = static_cast<float>(r.width) / 2, cy = static_cast<float>(r.height) * 0.6f;
    const float radius = static_cast<float>(std::min(r.width, r.height)) * 0.22f;
    for (int32_t y = 0; y < r.height; ++y) {
        for (int32_t x = 0; x < r.width; ++x) {
            uint8_t* p = &out.pixels[(static_cast<size_t>(y) * r.width + x) * 4];
            const float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy) / radius;
            if (p[3] == 0 || d >= 1.0f) continue;
            // The share falls from 0.75 at the centre through 0.5625 at half the radius to 0 at
            // the edge, so the glow ends without a rim.
            const float share = 0.75f * (1.0f - d * d);
            for (int c = 0; c < 3; ++c) {
                const float target = static_cast<float>((glow >> (16 - 8 * c)) & 0xFF);
                p[c] = static_cast<uint8_t>(std::lround(p[c] + (target - p[c]) * share));
            }
        }
    }
    return out;
}

}  // namespace datafile
