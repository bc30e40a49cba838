// Tile maps and tile words through their built-ins: cells by cell and by pixel, masks, resizing and animation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "world/background.h"
#include "world/game_speed.h"
#include "world/testing/layer_room.h"

namespace tilemap_builtins_test {

// A tile set of 16 x 16 tiles numbered 0 to 16, two frames each, and a 4 x 2 map over it at (10, 0) on a layer
// placed at (5, 0).
class Tilemaps : public LayerRoomTest {
protected:
    // The map names the layer "Ground" and tile set 0, so both have to exist before
    // layer_tilemap_create runs. Freeing the backgrounds first clears earlier sets, which lets the
    // new one be found under index 0.
    void SetUp() override {
        LayerRoomTest::SetUp();
        Background_Free();
        CBackground* set = Background_Get(Background_Create());
        set->tileWidth = set->tileHeight = 16;
        set->tileColumns = 4;
        set->framesPerTile = 2;
        set->tileCount = 17;
        // A frame length in millionths of a second: 250000 gives the four frames a second that the
        // animation test counts on.
        set->frameValue = 250000;
        layer = Layer_Create(&Room(), 0, "Ground");
        layer->x = 5;
        map = Real("layer_tilemap_create", {"Ground", 10, 0, 0, 4, 2});
    }
    void TearDown() override {
        Background_Free();
        LayerRoomTest::TearDown();
    }

    CLayerTilemapElement* Map() {
        return static_cast<CLayerTilemapElement*>(Layer_FindElement(&Room(), static_cast<int32_t>(map), nullptr));
    }
    // Answers whether the built-in accepted the cell. A result of another kind fails the test and
    // counts as a refusal.
    bool Set(double word, double cx, double cy) {
        core_testing::Result r = Call("tilemap_set", {map, word, cx, cy});
        EXPECT_EQ(r.v.kind, VALUE_BOOL);
        return r.v.kind == VALUE_BOOL && r.v.real != 0.0;
    }

    CLayer* layer = nullptr;
    double map = -1;
};

TEST_F(Tilemaps, SetChecksTheMaskedIndexAndStoresTheWholeWord) {
    EXPECT_FALSE(Set(17, 0, 0)) << "index 17 is beyond a set of 17 tiles";
    EXPECT_FALSE(Set(17 + 0x10000000, 0, 0)) << "high bits do not help";
    // With the low four bits masked off, 17 is checked as 16, the last index of the set. The read
    // below still gives 17, so the mask serves the check and leaves the stored word alone.
    Call("tilemap_set_mask", {map, static_cast<double>(0x7FFFFFF0)});
    EXPECT_TRUE(Set(17, 0, 0)) << "the element's mask leaves index 16";
    EXPECT_EQ(Real("tilemap_get", {map, 0, 0}), 17);
    EXPECT_TRUE(Set(static_cast<double>(0x80000001u), 1, 0)) << "bit 31 is outside every default mask";
    EXPECT_EQ(Real("tilemap_get", {map, 1, 0}), 2147483649.0) << "answered unsigned";
    EXPECT_EQ(Real("tilemap_get_mask", {map}), static_cast<double>(0x7FFFFFF0));
    // Columns run from 0 to 3 and rows from 0 to 1, so column 4, column -1 and row 2 all miss the
    // map.
    EXPECT_FALSE(Set(1, 4, 0)) << "outside the map";
    EXPECT_FALSE(Set(1, -1, 0));
    EXPECT_EQ(Real("tilemap_get", {map, 0, 2}), -1);
    // A call with too few arguments still answers a bool, and its message ends in a newline,
    // unlike that of tilemap_set_width.
    EXPECT_EQ(Call("tilemap_set", {map, 1, 0}).v.kind, VALUE_BOOL);
    EXPECT_EQ(LastError(), "tilemap_set() - wrong number of arguments\n");
}

TEST_F(Tilemaps, PixelsMapToCellsFromTheMapsCornerPlusTheLayerOffset) {
    // The map's cells run from x 15 to 79 and from y 0 to 31.
    const struct {
        double px, py, cx, cy;
    } cases[] = {
        {15, 0, 0, 0}, {30.9, 16, 0, 1}, {31, 31.5, 1, 1}, {78.9, 0, 3, 0},
        {79, 0, -1, -1}, {14.9, 0, -1, -1}, {20, 32, -1, -1}, {20, -0.1, -1, -1},
    };
    // The cell is the offset from the corner divided by 16 and rounded down: 30.9 - 15 = 15.9 is
    // still column 0, while 31 - 15 = 16 starts column 1. Offsets just below zero must not
    // truncate to cell 0, which the 14.9 and -0.1 cases check. A miss on one axis gives -1 on
    // both.
    for (const auto& c : cases) {
        EXPECT_EQ(Real("tilemap_get_cell_x_at_pixel", {map, c.px, c.py}), c.cx) << c.px << "," << c.py;
        EXPECT_EQ(Real("tilemap_get_cell_y_at_pixel", {map, c.px, c.py}), c.cy) << c.px << "," << c.py;
    }
    // Pixel (40, 20) lies 25 right of and 20 below the corner, which is cell (1, 1). Pixel (46,
    // 31), 31 along both axes, is still in that cell.
    EXPECT_TRUE(Call("tilemap_set_at_pixel", {map, 5, 40, 20}).v.real != 0.0);
    EXPECT_EQ(Real("tilemap_get", {map, 1, 1}), 5);
    EXPECT_EQ(Real("tilemap_get_at_pixel", {map, 46, 31}), 5);
    EXPECT_EQ(Real("tilemap_get_at_pixel", {map, 100, 0}), -1);
}

TEST_F(Tilemaps, ResizingKeepsTheOverlapAndNeverGoesBelowOneCell) {
    Set(3, 0, 0);
    Set(4, 0, 1);
    // The 9 sits right after the 3 in row order. A resize that copied the words straight through,
    // not row by row, would leave it at (0, 1) in place of the 4.
    Set(9, 1, 0);
    Call("tilemap_set_width", {map, 0});
    EXPECT_EQ(Real("tilemap_get_width", {map}), 1);
    EXPECT_EQ(Real("tilemap_get", {map, 0, 0}), 3);
    EXPECT_EQ(Real("tilemap_get", {map, 0, 1}), 4);
    Call("tilemap_set_height", {map, 3});
    EXPECT_EQ(Real("tilemap_get_height", {map}), 3);
    EXPECT_EQ(Real("tilemap_get", {map, 0, 2}), 0);
    Call("tilemap_set_width", {map});
    EXPECT_EQ(LastError(), "tilemap_set_width() - wrong number of arguments");
    EXPECT_EQ(Real("tilemap_get_width", {map}), 1);
}

TEST_F(Tilemaps, CreationClampsTheSizeAndRefusesOneThatCannotBeHeld) {
    const double small = Real("layer_tilemap_create", {"Ground", 0, 0, 0, -5, 0});
    EXPECT_EQ(Real("tilemap_get_width", {small}), 1);
    EXPECT_EQ(Real("tilemap_get_height", {small}), 1);
    // Counted after the small map is made, so the check further down shows that the refused maps
    // left no element on the layer.
    const int32_t before = layer->elements.count;
    // 100000 squared is 10^10 cells, beyond 32 bits. 46340 squared is 2147395600, which still fits
    // a signed 32-bit count, so the limit has to be stricter than that count not overflowing.
    for (const double side : {100000.0, 46340.0}) {
        EXPECT_EQ(Real("layer_tilemap_create", {"Ground", 0, 0, 0, side, side}), -1) << side;
        EXPECT_EQ(LastError(), "layer_tilemap_create() - tilemap too large");
    }
    Real("tilemap_set_width", {small, 1e9});
    EXPECT_EQ(Real("tilemap_get_width", {small}), 1) << "a resize past the most cells changes nothing";
    EXPECT_EQ(layer->elements.count, before);
    EXPECT_EQ(Real("layer_tilemap_create", {"Nowhere", 0, 0, 0, 2, 2}), -1);
}

TEST_F(Tilemaps, TheLayerStepAnimatesByTheTileSetsFrameLength) {
    // The game speed is set outside the fixture, so the test puts the old value back itself at the
    // end.
    const double fps = GameSpeed_GetFPS();
    GameSpeed_SetFPS(60);
    for (int step = 0; step < 20; ++step) Room().StepLayers();
    // Four frames a second at 60 steps a second: 20 steps make 1 1/3 frames, 35 steps 2 1/3, wrapped over the two.
    EXPECT_NEAR(Real("tilemap_get_frame", {map}), 4.0 / 3.0, 1e-4);
    for (int step = 0; step < 15; ++step) Room().StepLayers();
    EXPECT_NEAR(Real("tilemap_get_frame", {map}), 1.0 / 3.0, 1e-4);
    GameSpeed_SetFPS(fps);
}

TEST_F(Tilemaps, TileWordsAreTakenAndAnsweredAsInt32) {
    // A switch argument counts as on above 0.5, so 0.5 is off and 0.51 is on. The index is the low
    // 19 bits: 0x10080000 is empty although bit 19 is set. Setting an index does not cut the new
    // value to those bits, so 0x80001 keeps its bit 19 in the answer.
    const struct {
        const char* name;
        std::vector<double> args;
        double answer;
    } cases[] = {
        {"tile_set_flip", {0, 0.5}, 0},
        {"tile_set_flip", {0, 0.51}, 0x20000000},
        {"tile_set_mirror", {0x10000003, 0}, 3},
        {"tile_set_rotate", {0x3FFFFFFF, 1}, 0x7FFFFFFF},
        {"tile_set_index", {0x10000005, 0x80001}, 0x10080001},
        {"tile_set_empty", {0x10000005}, 0x10000000},
        {"tile_get_index", {0x10000005}, 5},
        {"tile_get_empty", {0x10080000}, 1},
        {"tile_get_mirror", {0x10000000}, 1},
        {"tile_get_rotate", {0x10000000}, 0},
        {"tile_set_rotate", {-1, 1}, -1},  // bit 31 set: negative
    };
    for (const auto& c : cases) {
        // The holders own the values and are complete before their addresses are taken; growing
        // the vector afterwards would leave the pointers dangling.
        std::vector<core_testing::Arg> holders(c.args.begin(), c.args.end());
        std::vector<TaggedValue*> values;
        for (auto& h : holders) values.push_back(&h.v);
        EXPECT_EQ(core_testing::CallByName<core_testing::Result>(c.name, values).v.real, c.answer) << c.name;
    }
    // With no arguments the answer is -1, and the message puts tilemap_ before the name that was
    // called.
    EXPECT_EQ(Real("tile_get_flip", {}), -1);
    EXPECT_EQ(LastError(), "tilemap_tile_get_flip() - wrong number of arguments");
}

}  // namespace tilemap_builtins_test
