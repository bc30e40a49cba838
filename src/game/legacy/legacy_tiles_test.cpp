/*
 * Exercises the tile scripts of the older interface and compares their answers with what the layer
 * built-ins report for the same ids. An id answered by adding a tile serves both sides: the
 * scripts take it as a tile, the built-ins as a layer element. Tiles come from one helper with a
 * fixed source rectangle, so that only position and depth vary. The layer totals compared here
 * count from nothing, so a test depends on a room that starts without layers.
 */
#include "game/legacy/legacy_tiles.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/testing/layer_game_code_fixture.h"
#include "world/instance_lifecycle.h"

namespace legacy_tiles_test {

using game_testing::Numbers;
using kzl::Value;

class LegacyTiles : public game_testing::LayerGameCodeTest {
protected:
    // A 16 x 8 tile of background 3 from (4, 2) of it, placed at (x, y) at the depth.
    double Add(double x, double y, double depth) {
        return Run(kzl_Script_tile_add, 3, 4, 2, 16, 8, x, y, depth).Real();
    }
    double LayerOf(double tile) { return Builtin("layer_get_element_layer", {tile}).Real(); }
    // Counts the layers of every depth, so a layer made where an existing one should have been
    // reused shows up as one too many.
    size_t LayerCount() { return Numbers(Builtin("layer_get_all")).size(); }
};

TEST_F(LegacyTiles, ARoomWithoutTilesListsMinusOneAndDeletingItDoesNothing) {
    Builtin("layer_create", {0, "Ground"});
    // A room without tiles answers a list holding -1, not an empty one, and the next line hands
    // that same -1 to the delete script.
    EXPECT_EQ(Numbers(Run(kzl_Script_tile_get_ids)), (std::vector<double>{-1}));
    EXPECT_EQ(Run(kzl_Script_tile_delete, -1).Real(), 0);
    EXPECT_EQ(LayerCount(), 1u);
}

TEST_F(LegacyTiles, TilesOfOneWholeDepthShareALayerThatOutlivesThem) {
    const double first = Add(0, 0, 100);
    const double second = Add(16, 0, 100);
    EXPECT_EQ(LayerCount(), 1u);
    EXPECT_EQ(LayerOf(first), LayerOf(second));
    EXPECT_EQ(Builtin("layer_get_depth", {LayerOf(first)}).Real(), 100);
    // The layer's id is taken while the first tile still exists, because the id is reached through
    // the tile and both tiles are deleted next.
    const double layer = LayerOf(first);
    Run(kzl_Script_tile_delete, first);
    Run(kzl_Script_tile_delete, second);
    EXPECT_EQ(Numbers(Run(kzl_Script_tile_get_ids)), (std::vector<double>{-1}));
    // The third tile lands on the layer the first one made, so deleting the last tile left that
    // layer in place.
    EXPECT_EQ(LayerOf(Add(0, 0, 100)), layer);
    EXPECT_EQ(LayerCount(), 1u);
}

TEST_F(LegacyTiles, AFractionalDepthMatchesNoLayerAndMakesOneEachTime) {
    const double first = Add(0, 0, 10.5);
    const double second = Add(0, 0, 10.5);
    // With a depth of 100 the second tile would join the first; with 10.5 the lookup misses the
    // layer just made, so two tiles give two layers.
    EXPECT_NE(LayerOf(first), LayerOf(second));
    EXPECT_EQ(LayerCount(), 2u);
}

TEST_F(LegacyTiles, ATileGoesOntoTheFirstListedLayerOfItsDepth) {
    const double designed = Builtin("layer_create", {50, "Designed"}).Real();
    Builtin("layer_create", {50, "Later"});
    // Two layers have depth 50, and the tile must go onto the one created first without a third
    // being made.
    EXPECT_EQ(LayerOf(Add(0, 0, 50)), designed);
    EXPECT_EQ(LayerCount(), 2u);
}

TEST_F(LegacyTiles, IdsRunLayerByLayerInListOrderThenInElementOrder) {
    const double deepA = Add(0, 0, 20);
    const double front = Add(0, 0, 10);
    Builtin("layer_background_create", {LayerOf(deepA), -1});  // not a tile: left out
    const double deepB = Add(0, 0, 20);
    // The tile at depth 10 comes first although it was added second, as its layer is listed before
    // that of depth 20.
    std::vector<double> expected = {front};
    // The order inside the deep layer is taken from the built-in, not assumed, and the filter
    // drops the background element.
    for (double element : Numbers(Builtin("layer_get_all_elements", {LayerOf(deepA)}))) {
        if (element == deepA || element == deepB) expected.push_back(element);
    }
    // Both deep tiles must have been found, or the comparison below would be made against a list
    // that is too short.
    ASSERT_EQ(expected.size(), 3u);
    EXPECT_EQ(Numbers(Run(kzl_Script_tile_get_ids)), expected);
}

TEST_F(LegacyTiles, GettersReadTheTileAndSettersChangeWhatTheLayerBuiltinsReadBack) {
    const double tile = Add(40, 24, 0);
    const struct {
        CompiledScript script;
        double value;
    } getters[] = {
        {kzl_Script_tile_get_background, 3}, {kzl_Script_tile_get_left, 4},   {kzl_Script_tile_get_top, 2},
        {kzl_Script_tile_get_width, 16},     {kzl_Script_tile_get_height, 8}, {kzl_Script_tile_get_x, 40},
        {kzl_Script_tile_get_y, 24},         {kzl_Script_tile_get_xscale, 1}, {kzl_Script_tile_get_yscale, 1},
        {kzl_Script_tile_get_alpha, 1},      {kzl_Script_tile_get_depth, 0},
    };
    for (const auto& g : getters) EXPECT_EQ(Run(g.script, tile).Real(), g.value);
    // The answers differ by setter: alpha and blend give -1 on a real tile, scale gives 0.
    EXPECT_EQ(Run(kzl_Script_tile_set_alpha, tile, 0.25).Real(), -1);
    EXPECT_EQ(Run(kzl_Script_tile_set_blend, tile, 0x00FF00).Real(), -1);
    EXPECT_EQ(Run(kzl_Script_tile_set_scale, tile, 2, 3).Real(), 0);
    EXPECT_EQ(Builtin("layer_tile_get_alpha", {tile}).Real(), 0.25);
    EXPECT_EQ(Builtin("layer_tile_get_blend", {tile}).Real(), Run(kzl_Script_tile_get_blend, tile).Real());
    // Only the low 24 bits are compared, so whatever the top byte of the colour holds does not
    // matter.
    EXPECT_EQ(static_cast<uint32_t>(Run(kzl_Script_tile_get_blend, tile).Real()) & 0xFFFFFFu, 0x00FF00u);
    EXPECT_EQ(Builtin("layer_tile_get_xscale", {tile}).Real(), 2);
    EXPECT_EQ(Builtin("layer_tile_get_yscale", {tile}).Real(), 3);
    EXPECT_EQ(Run(kzl_Script_tile_get_xscale, tile).Real(), 2);
}

TEST_F(LegacyTiles, AnIdThatIsNoTileGetsTheBuiltinsDefaults) {
    const double layer = Builtin("layer_create", {70, "Sky"}).Real();
    const double background = Builtin("layer_background_create", {layer, -1}).Real();
    const struct {
        CompiledScript script;
        double answer;
    } cases[] = {
        {kzl_Script_tile_get_left, 0},   {kzl_Script_tile_get_top, 0},         {kzl_Script_tile_get_width, 0},
        {kzl_Script_tile_get_height, 0}, {kzl_Script_tile_get_background, -1}, {kzl_Script_tile_get_xscale, 1},
        {kzl_Script_tile_get_yscale, 1}, {kzl_Script_tile_get_x, 0},           {kzl_Script_tile_get_alpha, 0},
        {kzl_Script_tile_get_depth, 70},  // the background element's layer
        {kzl_Script_tile_set_alpha, -1}, {kzl_Script_tile_set_blend, -1},      {kzl_Script_tile_set_scale, 0},
        {kzl_Script_tile_delete, 0},
    };
    // One call shape serves all rows: the two 0.5 arguments are the values for the setters, and
    // the others need just the id. The setters answer as they do for a real tile (-1, -1, 0), so
    // their answer does not tell whether anything was written.
    for (const auto& c : cases) EXPECT_EQ(Run(c.script, background, 0.5, 0.5).Real(), c.answer);
    EXPECT_EQ(Run(kzl_Script_tile_get_depth, 987654).Real(), -1);

    const double ground = Builtin("layer_create", {-20, "Ground"}).Real();
    // The depth is that of the layer an element lies on, whatever kind of element it is, so an
    // instance's element answers -20 just as the background's answered 70.
    Command_CreateInstanceLayerId(world.AddObject(), 0, 0, static_cast<int32_t>(ground));
    const std::vector<double> elements = Numbers(Builtin("layer_get_all_elements", {ground}));
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(Run(kzl_Script_tile_get_depth, elements[0]).Real(), -20) << "an instance's element";
}

}  // namespace legacy_tiles_test
