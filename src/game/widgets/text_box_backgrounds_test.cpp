#include "game/widgets/text_box_backgrounds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_code.h"
#include "game/testing/game_code_fixture.h"

namespace text_box_backgrounds_test {

using BackgroundsTest = game_testing::GameCodeTest;

// Sizes that would lay out nothing, or pieces that never advance or are too many to lay out, are reported and make
// no sprite, rather than holding the game in a loop; no sprite exists here, so its size reads -1.
TEST_F(BackgroundsTest, ABackgroundThatCannotBeLaidOutIsReportedAndMakesNoSprite) {
    const struct {
        const char* name;
        std::vector<double> slice;  // left, right, top, bottom, width, height; empty: nine frames of a missing sprite
        double width, height;
        const char* error;
    } cases[] = {
        {"frames of no size", {}, 100, 50, "ctb_load_subimage: the repeated pieces must be at least 1 x 1 pixels"},
        {"no box", {}, 0, 50, "ctb_load_subimage: a background must be at least 1 x 1 pixels, not 0 x 50"},
        {"borders wider than the image", {8, 8, 0, 0, 100, 50}, 0, 0, "ctb_load_slice9: the repeated pieces"},
        {"a box too big for its pieces", {-1, -1, -1, -1, 1e6, 1e6}, 0, 0, "ctb_load_slice9: 1000002000001 pieces"},
    };
    for (const auto& c : cases) {
        const size_t before = errors.All().size();
        const kzl::Value made =
            c.slice.empty() ? Run(kzl_Script_ctb_load_subimage, 0, c.width, c.height)
                            : Run(kzl_Script_ctb_load_slice9, 0, c.slice[0], c.slice[1], c.slice[2], c.slice[3],
                                  c.slice[4], c.slice[5]);
        EXPECT_EQ(made.Real(), -1) << c.name;
        ASSERT_GT(errors.All().size(), before) << c.name;
        EXPECT_NE(errors.Last().find(c.error), std::string::npos) << c.name << ": " << errors.Last();
    }
}

TEST_F(BackgroundsTest, EachMissingArgumentIsReportedOnce) {
    Run(kzl_Script_ctb_load_subimage, 0);
    ASSERT_GE(errors.All().size(), 2u);
    EXPECT_EQ(errors.All()[0], "referencing argument index out of range 1");
    EXPECT_EQ(errors.All()[1], "referencing argument index out of range 2");
}

}  // namespace text_box_backgrounds_test
