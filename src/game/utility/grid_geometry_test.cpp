/*
 * Checks tile snapping, limited rectangles, the spiral, the early-out distance and the escape
 * search. The arithmetic scripts are called directly, while those that need placed instances run
 * inside a create callback of a running room. Such a callback pushes its numbers into a shared
 * vector, which the test compares after the run. Blocks and callback must therefore be set before
 * the game is run.
 */
#include "game/utility/grid_geometry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/random.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/viewer_game.h"

namespace grid_geometry_test {

using game_testing::Array;
using game_testing::Numbers;
using kzl::Value;

using GridGeometry = game_testing::GameCodeTest;

// Smart snapping adds 16 before the same truncation. For 63.9 the plain snap gives 63 / 32 = 1, so
// 32, and the smart one 79 / 32 = 2, so 64. For -33 the plain snap gives -32, but the smart one
// works on -17, which divides to 0.
TEST_F(GridGeometry, SnappingTruncatesTowardsZero) {
    const struct {
        double v, snapped, smart;
    } cases[] = {
        {31.9, 0, 32}, {32, 32, 32},  {95, 64, 96},   {-1, 0, 0},       {-33, -32, 0},  {63.9, 32, 64},
        {16, 0, 32},   {15.9, 0, 0},  {47.9, 32, 32}, {48, 32, 64},     {-17, 0, 0},      {-48, -32, -32},
        {-80, -64, -64},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(kzl_Script_SnapTile, c.v).Real(), c.snapped) << c.v;
        EXPECT_EQ(Run(kzl_Script_SmartSnapTile, c.v).Real(), c.smart) << c.v;
    }
}

TEST_F(GridGeometry, ARectanglesCornerStaysWithinItsLimits) {
    // The corner (-20, 300) is pulled to (0, 100). Width and height take no part, so the
    // rectangle's lower edge at 110 may pass the limit of 100.
    EXPECT_EQ(Numbers(Run(kzl_Script_RectCreate, -20, 300, 10, 10, 0, 0, 100, 100)),
              (std::vector<double>{0, 100, 10, 10, 0, 0, 100, 100}));
    EXPECT_EQ(Numbers(Run(kzl_Script_RectCreate, -20, 300, 10, 10)),
              (std::vector<double>{-20, 300, 10, 10, -2147000000, -2147000000, 2147000000, 2147000000}));
    // Limits only as far as they are given; a least x above the greatest gives the greatest.
    EXPECT_EQ(Numbers(Run(kzl_Script_RectCreate, 5, 5, 1, 1, 50, 60)),
              (std::vector<double>{50, 60, 1, 1, 50, 60, 2147000000, 2147000000}));
    EXPECT_EQ(Numbers(Run(kzl_Script_RectCreate, 5, 5, 1, 1, 50, 0, 40, 9))[0], 40);
}

TEST_F(GridGeometry, MovingARectangleLeavesTheCallersCopyAlone) {
    const Value kept = Array({1, 2, 3, 4, 0, 0, 10, 10});
    // The arguments 50 and -5 are the new corner itself, not distances added to the old one; the
    // limits 0 to 10 turn them into 10 and 0.
    EXPECT_EQ(Numbers(Run(kzl_Script_RectOffset, kept, 50, -5)), (std::vector<double>{10, 0, 3, 4, 0, 0, 10, 10}));
    EXPECT_EQ(Numbers(kept), (std::vector<double>{1, 2, 3, 4, 0, 0, 10, 10}));
    // A number in place of the array raises an error that the fixture collects; only the first one
    // is compared.
    Run(kzl_Script_RectOffset, 7, 1, 1);
    ASSERT_FALSE(errors.All().empty());
    EXPECT_EQ(errors.All().front(), "trying to index variable that is not an array");
}

TEST_F(GridGeometry, TheSpiralWalksRingsFromTheCentre) {
    // The smaller size, 3, gives nine codes. For example 257 is (1, 1), 255 is (-1, 1) and -255 is
    // (1, -1); in the larger spiral -254 is (2, -1), the first cell of the next ring.
    EXPECT_EQ(Numbers(Run(kzl_Script_GetSpiralArray, 0, 3, 5, 0, 0)),
              (std::vector<double>{0, 1, 257, 256, 255, -1, -257, -256, -255}));
    const std::vector<double> larger = Numbers(Run(kzl_Script_GetSpiralArray, 0, 4, 4, 0, 0));
    EXPECT_EQ(std::vector<double>(larger.begin(), larger.begin() + 14),
              (std::vector<double>{0, 1, 257, 256, 255, -1, -257, -256, -255, -254, 2, 258, 514, 513}));
    EXPECT_EQ(larger.size(), 16u);
    // 2.5 squared is 6.25, and the indices 0 to 6 lie below it, which makes seven codes.
    EXPECT_EQ(Numbers(Run(kzl_Script_GetSpiralArray, 0, 2.5, 9, 0, 0)).size(), 7u);
    const Value none = Run(kzl_Script_GetSpiralArray, 0, 0, 5, 0, 0);
    EXPECT_EQ(none.Raw()->kind, VALUE_REAL);
    EXPECT_EQ(none.Real(), 0);
}

// In a running room: the viewer at (100, 100), blocks (16 x 16) where a test puts them, and the stage's rows from
// 0 to 1168.
class GridGeometryInARoom : public testing::Test {
protected:
    // The answers are static and outlive a test, so they are emptied before each one.
    void SetUp() override {
        Answers().clear();
        game.viewer = {100, 100};
    }

    // The callbacks capture nothing, so they reach the answers through this static function.
    static std::vector<double>& Answers() {
        static std::vector<double> answers;
        return answers;
    }
    // The escape search keeps its rows between these two globals, so they must be set before it is
    // called.
    static void SetStage(kzl::Scope& s) {
        s.Global(var::StageTop) = 0;
        s.Global(var::StageBottom) = 1168;
    }
    // Where the escape search from cell (320, 320) leads.
    static void Escape(kzl::Scope& s, double extra) {
        // Both 330 and 345 snap to 320. Each call adds two answers: the target's x and y, or the
        // unset pair.
        for (double v : Numbers(kzl::CallScript(s, kzl_Script_IsLineOfSight, 330, 345, extra, extra, 1))) {
            Answers().push_back(v);
        }
    }

    game_testing::ViewerGame game;
};

// The near target is exactly 100 away across, which is not beyond the span, so the built-in
// distance is returned. The far one exceeds it by 0.001 and gives 2147000000, until the span is
// widened to 101; its y equals the viewer's, so a span of 0 down is enough.
TEST_F(GridGeometryInARoom, TheNearTestGivesUpOnTargetsBeyondTheSpans) {
    game_testing::ViewerCreate = [](kzl::Scope& s) {
        const Value near = fn::instance_create_depth(s, 200, 150, 0, 1);
        const Value far = fn::instance_create_depth(s, 200.001, 100, 0, 1);
        Answers().push_back(kzl::CallScript(s, kzl_Script_DistanceToObject, near, 100, 100).Real());
        Answers().push_back(fn::distance_to_object(s, near).Real());
        Answers().push_back(kzl::CallScript(s, kzl_Script_DistanceToObject, far, 100, 100).Real());
        Answers().push_back(kzl::CallScript(s, kzl_Script_DistanceToObject, far, 101, 0).Real());
    };
    game.Run(1);
    ASSERT_EQ(Answers().size(), 4u);
    EXPECT_LT(Answers()[0], 2147000000);
    EXPECT_EQ(Answers()[0], Answers()[1]);
    EXPECT_EQ(Answers()[2], 2147000000);
    EXPECT_LT(Answers()[3], 2147000000);
}

TEST_F(GridGeometryInARoom, WithEveryLineBlockedThereIsNoEscapeAndTheDrawsAreFour) {
    // With 128 extra, the targets lie 160 from the start: (480, 320), (160, 320), (320, 160) and
    // (320, 480). One block stands in the way of each.
    game.blocks = {{472, 312}, {232, 312}, {312, 232}, {312, 472}};
    game_testing::ViewerCreate = [](kzl::Scope& s) {
        SetStage(s);
        Escape(s, 128);
        // An extra of -32 cancels the one-cell step, so all four targets equal the start and are
        // skipped. The unset pair comes back here for a different reason than above.
        Escape(s, -32);
        // Eight outputs of the generator, two for each IR draw.
        Random_SetSeed(77);
        kzl::CallScript(s, kzl_Script_IsLineOfSight, 330, 345, 128, 128, 1);
        const uint32_t next = Random_Next();
        // From the same seed, skipping eight outputs must lead to the same ninth; a draw more or
        // fewer in the script would shift it.
        Random_SetSeed(77);
        for (int i = 0; i < 8; ++i) Random_Next();
        Answers().push_back(Random_Next() == next);
    };
    game.Run(1);
    EXPECT_EQ(Answers(), (std::vector<double>{999999999, 999999999, 999999999, 999999999, 1}));
}

TEST_F(GridGeometryInARoom, TheOneFreeLineLeadsToItsEndCell) {
    game.blocks = {{232, 312}, {312, 232}, {312, 472}};
    game_testing::ViewerCreate = [](kzl::Scope& s) {
        SetStage(s);
        // Different seeds may shuffle the directions differently, but with only the right open the
        // answer stays (480, 320).
        for (int32_t seed = 0; seed < 4; ++seed) {
            Random_SetSeed(seed);
            Escape(s, 128);
        }
        // Every target falls back onto the start: none is tested, not even the free one.
        Escape(s, -32);
    };
    game.Run(1);
    EXPECT_EQ(Answers(), (std::vector<double>{480, 320, 480, 320, 480, 320, 480, 320, 999999999, 999999999}));
}

}  // namespace grid_geometry_test
