#include "painted_body.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "manifest.h"
#include "sprite_painter.h"

namespace datafile {
namespace painted_body_test {

struct Coverage {
    int32_t covered = 0, opaque = 0;
    bool cornersClear = true;
};

Coverage CoverageOf(const std::vector<uint8_t>& rgba, int32_t width, int32_t height) {
    Coverage c;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const uint8_t alpha = rgba[(static_cast<size_t>(y) * width + x) * 4 + 3];
            c.covered += alpha > 0;
            c.opaque += alpha == 255;
            const bool corner = (x == 0 || x == width - 1) && (y == 0 || y == height - 1);
            if (corner && alpha != 0) c.cornersClear = false;
        }
    }
    return c;
}

// Each body paints a solid figure on a clear ground, and a creature sheet that names it poses it in every frame.
TEST(PaintedBody, EachBodyIsASolidFigureThatACreatureSheetPoses) {
    struct Case {
        const char* name;
        double least;  // the least share of the picture the figure covers
        double solid;  // the least share of the figure that is opaque: soft edges (and a fly's pale wings) aside
    };
    for (const Case c : {Case{"tortoise", 0.3, 0.8}, Case{"gnats", 0.03, 0.25}}) {
        const RgbaPicture body = Painted_Body(c.name);
        const Coverage whole = CoverageOf(body.pixels, body.width, body.height);
        EXPECT_TRUE(whole.cornersClear) << c.name;
        EXPECT_GT(whole.covered, c.least * body.width * body.height) << c.name;
        EXPECT_GT(whole.opaque, c.solid * whole.covered) << c.name;

        SpriteRecipe sheet;
        sheet.name = std::string("spr_") + c.name;
        sheet.shape = "creature";
        sheet.picture = c.name;
        sheet.poses = {"rest", "move", "sleep"};
        sheet.frames = 3;
        const std::vector<std::vector<uint8_t>> frames = Sprite_PaintFrames(sheet);
        ASSERT_EQ(frames.size(), 3u);
        for (const std::vector<uint8_t>& frame : frames) EXPECT_GT(CoverageOf(frame, 32, 32).covered, 0) << c.name;
        EXPECT_NE(frames[0], frames[2]) << c.name << ": asleep differs from at rest";
    }
}

TEST(PaintedBody, AnUnknownBodyIsAClearError) {
    try {
        Painted_Body("dragon");
        ADD_FAILURE() << "no error for an unknown body";
    } catch (const std::invalid_argument& error) {
        EXPECT_EQ(std::string(error.what()), "no painted body 'dragon'");
    }
}

}  // namespace painted_body_test
}  // namespace datafile
