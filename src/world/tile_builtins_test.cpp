/*
 * Drives the legacy tile routines by their script names, as game code would, and checks the
 * answers, the reported errors and in places the room's tile array itself. The fixture makes its
 * own room current and creates one background, so index 0 is the only valid one. Tests add tiles
 * through one helper, then change or look them up by id, depth or point. The id counter is not
 * reset between tests, so ids are compared with its earlier value or with the id an add answered.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/testing/builtin_calls.h"
#include "core/testing/raised_errors.h"
#include "world/background.h"
#include "world/background_builtins.h"
#include "world/room.h"

namespace tile_builtins_test {

using core_testing::Call;
using core_testing::Cell;
using core_testing::Real;

// The tile group registered once, a current room and one background to cut tiles from.
class TileBuiltinsTest : public ::testing::Test {
protected:
    void SetUp() override {
        core_testing::RegisterOnce("tile_add", [] { Function_AddGroup(TileBuiltins()); });
        // Backgrounds left by earlier tests are freed first, so that the one created next gets
        // index 0, which Add relies on.
        Background_Free();
        Background_Create();
        CurrentRoom = &room;
    }
    void TearDown() override {
        // The room is a member of the fixture, so the global pointer must be cleared before it is
        // destroyed.
        CurrentRoom = nullptr;
        Background_Free();
    }

    double Add(double x, double y, double depth, double width = 32, double height = 16) {
        return Real("tile_add", {0, 0, 0, width, height, x, y, depth});
    }

    CRoom room;
};

TEST_F(TileBuiltinsTest, IdsFollowTheCounterAndIndicesCloseUpAfterADelete) {
    const int32_t n = Room_LastTileId;
    EXPECT_EQ(Add(0, 0, 5), n + 1);
    EXPECT_EQ(Add(0, 0, 5), n + 2);
    Call("tile_delete", {n + 1});
    EXPECT_EQ(Real("tile_get_id", {0}), n + 2);
    EXPECT_EQ(Real("tile_get_id", {1}), -1);
    EXPECT_EQ(Real("tile_get_count"), 1);
    EXPECT_EQ(Real("tile_exists", {n + 1}), 0);
    EXPECT_EQ(Real("tile_exists", {n + 2}), 1);
}

TEST_F(TileBuiltinsTest, AFlippedTileSpansLeftOfItsPosition) {
    const double id = Add(10, 0, 3);
    Call("tile_set_scale", {id, -1, 1});
    // Width 32 at x 10 with scale -1 covers -22 up to but not including 10, so -22 hits and 10
    // misses.
    EXPECT_EQ(Real("tile_layer_find", {3, -22, 5}), id);
    EXPECT_EQ(Real("tile_layer_find", {3, 10, 5}), -1);
    EXPECT_EQ(Real("tile_layer_find", {4, -22, 5}), -1);
}

TEST_F(TileBuiltinsTest, OverlappingTilesAtEqualDistanceGiveTheFirstAdded) {
    const double first = Add(0, 0, 1);
    Add(0, 0, 1);
    // The point (16, 8) is the middle of both 32 by 16 tiles, so only the order of adding can
    // decide.
    EXPECT_EQ(Real("tile_layer_find", {1, 16, 8}), first);
    // Depths are compared as floats: 0.1 finds what 0.1 added.
    const double tenth = Add(100, 100, 0.1);
    EXPECT_EQ(Real("tile_layer_find", {0.1, 101, 101}), tenth);
}

TEST_F(TileBuiltinsTest, IdsAtAnUnusedDepthAreTheArrayOfZero) {
    // The room is still empty here, so no array is made; once tiles exist, the same call gives the
    // array of one 0.
    EXPECT_EQ(Call("tile_get_ids_at_depth", {9}).v.kind, VALUE_UNDEFINED);
    const double a = Add(0, 0, 2);
    Add(0, 0, 3);
    const double c = Add(0, 0, 2);
    const core_testing::Result none = Call("tile_get_ids_at_depth", {9});
    ASSERT_NE(Cell(none.v, 0, 0), nullptr);
    EXPECT_EQ(Cell(none.v, 0, 0)->real, 0.0);
    EXPECT_EQ(Cell(none.v, 0, 1), nullptr);
    const core_testing::Result two = Call("tile_get_ids_at_depth", {2});
    EXPECT_EQ(Cell(two.v, 0, 0)->real, a);
    EXPECT_EQ(Cell(two.v, 0, 1)->real, c);
}

TEST_F(TileBuiltinsTest, LayerBuiltinsChangeEveryTileOfTheirDepthOnly) {
    const double a = Add(0, 0, 2), b = Add(50, 0, 3);
    Call("tile_layer_shift", {2, 5, 6});
    Call("tile_layer_hide", {2});
    EXPECT_EQ(Real("tile_get_x", {a}), 5);
    EXPECT_EQ(Real("tile_get_y", {a}), 6);
    EXPECT_EQ(Real("tile_get_visible", {a}), 0);
    EXPECT_EQ(Real("tile_get_visible", {b}), 1);
    Call("tile_layer_depth", {2, 7});
    EXPECT_EQ(Real("tile_get_depth", {a}), 7);
    // The shifted tile starts at (5, 6) and now has depth 7, so the point (6, 7) lies inside it.
    Call("tile_layer_delete_at", {7, 6, 7});
    EXPECT_EQ(Real("tile_exists", {a}), 0);
    Call("tile_layer_delete", {3});
    EXPECT_EQ(Real("tile_get_count"), 0);
    // Deleting the last tiles gives the array's memory back, and the next add starts again with
    // space for ten.
    EXPECT_EQ(room.tiles.capacity(), 0u);
    Add(0, 0, 1);
    EXPECT_EQ(room.tiles.capacity(), 10u);
}

TEST_F(TileBuiltinsTest, MissingTilesAndBackgroundsAreReported) {
    RaisedErrors errors;
    EXPECT_EQ(Real("tile_add", {5, 0, 0, 16, 16, 0, 0, 0}), -1);
    EXPECT_NE(errors.LastReport().find("Background does not exist."), std::string::npos) << errors.LastReport();
    EXPECT_EQ(Real("tile_get_x", {12345}), 0);
    EXPECT_NE(errors.LastReport().find("Tile does not exist."), std::string::npos) << errors.LastReport();
    const double id = Add(0, 0, 0);
    Call("tile_set_region", {id, 1, 2, 3, 4});
    Call("tile_set_blend", {id, 0x00FF00});
    Call("tile_set_alpha", {id, 0.5});
    EXPECT_EQ(Real("tile_get_left", {id}), 1);
    EXPECT_EQ(Real("tile_get_height", {id}), 4);
    EXPECT_EQ(Real("tile_get_blend", {id}), 0x00FF00);
    EXPECT_EQ(Real("tile_get_alpha", {id}), 0.5);
}

}  // namespace tile_builtins_test
