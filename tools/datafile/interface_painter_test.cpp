#include "interface_painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "manifest.h"
#include "png_encoder.h"
#include "sprite_painter.h"

namespace datafile {
namespace interface_painter_test {

uint8_t AlphaAt(const std::vector<uint8_t>& rgba, int32_t width, int32_t x, int32_t y) {
    return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3];
}

SpriteRecipe Recipe(const std::string& shape, int32_t width, int32_t height, int32_t frames = 1) {
    SpriteRecipe r;
    r.name = "test";
    r.shape = shape;
    r.width = width;
    r.height = height;
    r.frames = frames;
    return r;
}

// The game draws the window's border strips itself, 10 pixels wide (15 along the bottom, whose last 6 rows come from
// the sprite's bottom rows), between corners cut 30 or 60 pixels square from the sprite: the corners must end in a
// border of the same widths, open inside, for the frame to read as one.
TEST(InterfacePainter, TheWindowFrameEndsInBordersAsWideAsTheStripsBetweenItsCorners) {
    const std::vector<uint8_t> f = Sprite_PaintFrames(Recipe("window_frame", 128, 128)).at(0);
    for (int32_t corner : {30, 60}) {
        const int32_t edge = corner - 1;  // the last row or column of a corner piece
        for (int32_t i = 0; i < 10; ++i) {
            EXPECT_EQ(AlphaAt(f, 128, i, edge), 255) << "left border, corner " << corner << ", column " << i;
            EXPECT_EQ(AlphaAt(f, 128, edge, i), 255) << "top border, corner " << corner << ", row " << i;
            EXPECT_EQ(AlphaAt(f, 128, 127 - i, edge), 255) << "right border, corner " << corner << ", column " << i;
        }
        for (int32_t i = 0; i < 15; ++i) {
            EXPECT_EQ(AlphaAt(f, 128, edge, 127 - i), 255) << "bottom border, corner " << corner << ", row " << i;
        }
        EXPECT_EQ(AlphaAt(f, 128, 11, edge), 0) << "inside, corner " << corner;
        EXPECT_EQ(AlphaAt(f, 128, edge, 11), 0) << "inside, corner " << corner;
        EXPECT_EQ(AlphaAt(f, 128, edge, 127 - 16), 0) << "inside, corner " << corner;
    }
    EXPECT_EQ(AlphaAt(f, 128, 0, 0), 0);  // rounded outside
    // The shadow band the game samples from the bottom 6 rows shades away from the border's colour, and is the
    // same in every column of the samples (30 to 119), so that they join without a seam.
    EXPECT_NE(f[(static_cast<size_t>(125) * 128 + 64) * 4], f[(static_cast<size_t>(118) * 128 + 64) * 4]);
    for (int32_t row = 122; row < 128; ++row) {
        for (int32_t x = 30; x < 120; ++x) {
            for (int32_t channel = 0; channel < 4; ++channel) {
                ASSERT_EQ(f[(static_cast<size_t>(row) * 128 + x) * 4 + channel],
                          f[(static_cast<size_t>(row) * 128 + 30) * 4 + channel])
                    << "row " << row << ", column " << x << ", channel " << channel;
            }
        }
    }
}

// Every frame of a switch differs from the others, and the knob stands right when on (frame 0) and left when off.
TEST(InterfacePainter, EachFrameOfATogglePlacesItsKnobApart) {
    const std::vector<std::vector<uint8_t>> frames = Sprite_PaintFrames(Recipe("toggle", 64, 32, 7));
    EXPECT_EQ(std::set<std::vector<uint8_t>>(frames.begin(), frames.end()).size(), frames.size());
    auto knobColour = [&](size_t frame, int32_t x) { return frames[frame][(static_cast<size_t>(16) * 64 + x) * 4]; };
    EXPECT_GT(knobColour(0, 48), knobColour(0, 16) + 60);  // the cream knob on the right of the green track
    EXPECT_GT(knobColour(6, 16), knobColour(6, 48) + 60);
}

// The game tests the pointer against the box of these sprites (their size), not their painted pixels: each frame's
// face must fill that box, or a press beside what a player sees would count.
TEST(InterfacePainter, BoxTestedControlsOfTheGamePaintTheirWholeBox) {
    const Manifest game = Manifest_Load(ASSETS_FOLDER);
    for (const int32_t index : {254, 255, 256, 260, 265}) {
        const SpriteRecipe& recipe = *game.sprites.at(static_cast<size_t>(index));
        const std::vector<std::vector<uint8_t>> frames = Sprite_PaintFrames(recipe);
        for (size_t frame = 0; frame < frames.size(); ++frame) {
            if (index == 254 && frame == 3) continue;  // the level tiles' marker, drawn and never pressed
            if (index == 255 && frame == 31) continue;  // the bubble's close button, tested by its painted pixels
            int32_t left = recipe.width, top = recipe.height, right = -1, bottom = -1;
            for (int32_t y = 0; y < recipe.height; ++y) {
                for (int32_t x = 0; x < recipe.width; ++x) {
                    if (AlphaAt(frames[frame], recipe.width, x, y) < 128) continue;
                    left = std::min(left, x), top = std::min(top, y);
                    right = std::max(right, x), bottom = std::max(bottom, y);
                }
            }
            EXPECT_TRUE(left <= 3 && top <= 3 && right >= recipe.width - 4 && bottom >= recipe.height - 4)
                << "sprite " << index << " frame " << frame << " paints (" << left << ", " << top << ")-(" << right
                << ", " << bottom << ") of " << recipe.width << " x " << recipe.height;
        }
    }
}

// A button fits its picture, centred on its face, in a square of the recipe's picture size, or of 6 pixels less than
// its smaller side without one; a picture that fits already keeps its size. A 32-pixel square on an 80 x 37 face.
TEST(InterfacePainter, AButtonFitsItsPictureInThePictureSize) {
    const std::string path = (std::filesystem::temp_directory_path() / "interface_painter_test_red.png").string();
    std::vector<uint8_t> red(32 * 32 * 4, 0);
    for (size_t i = 0; i < red.size(); i += 4) red[i] = 255, red[i + 3] = 255;
    const std::vector<uint8_t> png = Png_Encode(32, 32, red);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    const struct {
        std::optional<int32_t> pictureSize;
        int32_t side;
    } cases[] = {{std::nullopt, 31}, {27, 27}, {40, 32}};
    for (const auto& c : cases) {
        SpriteRecipe button = Recipe("button", 80, 37);
        button.picture = path;
        button.pictureSize = c.pictureSize;
        const std::vector<uint8_t> f = Sprite_PaintFrames(button).at(0);
        int32_t left = 80, top = 37, right = -1, bottom = -1;
        for (int32_t y = 0; y < 37; ++y) {
            for (int32_t x = 0; x < 80; ++x) {
                const uint8_t* p = &f[(static_cast<size_t>(y) * 80 + x) * 4];
                if (p[0] < 200 || p[1] > 80) continue;  // the picture's red, not the green face or its cream rim
                left = std::min(left, x), top = std::min(top, y);
                right = std::max(right, x), bottom = std::max(bottom, y);
            }
        }
        EXPECT_TRUE(right - left + 1 == c.side && bottom - top + 1 == c.side && left == 40 - c.side / 2 &&
                    top == (38 - c.side) / 2)
            << c.pictureSize.value_or(0) << ": the picture covers (" << left << ", " << top << ")-(" << right << ", "
            << bottom << ")";
    }
    std::filesystem::remove(path);
}

// A picture or font that is not installed stops the build with its path named.
TEST(InterfacePainter, AMissingPictureOrFontIsNamed) {
    SpriteRecipe button = Recipe("button", 48, 48);
    button.picture = "/nonexistent/icon.png";
    SpriteRecipe title = Recipe("title", 64, 64);
    title.picture = "/nonexistent/font.ttf Name";
    for (const SpriteRecipe& r : {button, title}) {
        try {
            Sprite_PaintFrames(r);
            ADD_FAILURE() << r.shape << " painted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("/nonexistent/"), std::string::npos) << e.what();
        }
    }
}

}  // namespace interface_painter_test
}  // namespace datafile
