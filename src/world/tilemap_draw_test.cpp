#include "world/tilemap_draw.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "graphics/batcher.h"
#include "graphics/texture_slots.h"
#include "world/background.h"
#include "world/layer.h"

namespace tilemap_draw_test {

constexpr uint32_t kMirror = 1u << 28;
constexpr uint32_t kFlip = 1u << 29;
constexpr uint32_t kRotate = 1u << 30;

// A 32 x 16 tile set of 8 x 8 tiles in 4 columns, one frame per tile, and a one-row map over it. The vertices land
// in the batcher's staging buffer, read back here before anything flushes them.
class TilemapDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        Background_Free();
        set = Background_Get(Background_Create());
        set->CreateColour(32, 16, 0xFFFFFF, false);
        set->tileWidth = set->tileHeight = 8;
        set->tileColumns = 4;
        set->framesPerTile = 1;
        set->tileCount = static_cast<int32_t>(ids.size());
        set->tileIds = reinterpret_cast<const uint8_t*>(ids.data());
        map.tileSet = 0;
        map.height = 1;
        GR_Batch_Flush();
    }
    void TearDown() override {
        GR_Batch_Flush();
        Background_Free();
        GR_Texture_FreeAll();
    }

    // Draws the cells as a layer's element does, or with the map at (x, 0) seen through rect; the vertices written.
    std::vector<Vertex_UVColourPos> Draw(std::vector<uint32_t> cells) { return DrawCells(std::move(cells), nullptr, 0); }
    std::vector<Vertex_UVColourPos> DrawAt(std::vector<uint32_t> cells, const GR_ViewBounds& rect, float x) {
        return DrawCells(std::move(cells), &rect, x);
    }
    std::vector<Vertex_UVColourPos> DrawCells(std::vector<uint32_t> cells, const GR_ViewBounds* rect, float x) {
        map.width = static_cast<int32_t>(cells.size());
        map.tiles = cells.data();
        GR_Batch_Flush();
        if (rect == nullptr) {
            DrawLayerTilemap({0, 0, 64, 64}, nullptr, &map);
        } else {
            Tilemap_Draw(*rect, &map, x, 0, 0xFFFFFFFFu);
        }
        const auto* v = reinterpret_cast<const Vertex_UVColourPos*>(batch.staging);
        std::vector<Vertex_UVColourPos> out(v, v + (batch.type == -1 ? 0 : batch.count));
        map.tiles = nullptr;
        return out;
    }

    std::vector<uint32_t> ids = {0, 1, 0, 6};  // tile 2 has an empty frame entry
    CBackground* set = nullptr;
    CLayerTilemapElement map;
};

TEST_F(TilemapDrawTest, EmptyCellsAndEmptyFrameEntriesCostNoVertices) {
    const std::vector<Vertex_UVColourPos> v = Draw({0, 1, 2, 3});
    ASSERT_EQ(v.size(), 12u);
    // Cell 1 draws tile 1 at x 8; cell 3 draws tile 6 (column 2 of row 1) at x 24.
    EXPECT_FLOAT_EQ(v[0].x, 8.0f);
    EXPECT_FLOAT_EQ(v[0].u, 0.25f);
    EXPECT_FLOAT_EQ(v[0].v, 0.0f);
    EXPECT_FLOAT_EQ(v[6].x, 24.0f);
    EXPECT_FLOAT_EQ(v[6].u, 0.5f);
    EXPECT_FLOAT_EQ(v[6].v, 0.5f);
}

TEST_F(TilemapDrawTest, MirrorFlipAndRotateTurnTheCornersAfterTheSwaps) {
    const std::vector<Vertex_UVColourPos> mirrored = Draw({1 | kMirror});
    ASSERT_EQ(mirrored.size(), 6u);
    EXPECT_FLOAT_EQ(mirrored[0].u, 0.5f);  // the top-left corner takes the right edge
    EXPECT_FLOAT_EQ(mirrored[0].v, 0.0f);
    const std::vector<Vertex_UVColourPos> flipped = Draw({1 | kFlip});
    EXPECT_FLOAT_EQ(flipped[0].u, 0.25f);
    EXPECT_FLOAT_EQ(flipped[0].v, 0.5f);
    // Rotated, the top-left corner shows what the bottom-left one would; mirrored first, that is the right edge.
    const std::vector<Vertex_UVColourPos> both = Draw({1 | kMirror | kRotate});
    EXPECT_FLOAT_EQ(both[0].u, 0.5f);
    EXPECT_FLOAT_EQ(both[0].v, 0.5f);
}

TEST_F(TilemapDrawTest, TheMasksHideIndexBits) {
    map.mask = 0x7FFFFFFE;
    EXPECT_TRUE(Draw({1}).empty());
    map.mask = 0x7FFFFFFF;
    EXPECT_EQ(Draw({1}).size(), 6u);
}

// A map or a view whose edge lies at or beyond the ends of 32 bits finds its visible cells without overflowing:
// a map placed past them is out of sight, a view reaching to them shows every cell.
TEST_F(TilemapDrawTest, MapsAndViewsAtTheEndsOfThirtyTwoBitsFindTheirCells) {
    const GR_ViewBounds plain = {0, 0, 64, 64}, wide = {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    const struct {
        GR_ViewBounds rect;
        float x;
        size_t vertices;
    } cases[] = {{plain, 3e9f, 0}, {plain, -3e9f, 0}, {wide, 0, 12}, {wide, 16, 12}, {{0, 0, INT32_MAX, 8}, 3e9f, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(DrawAt({0, 1, 2, 3}, c.rect, c.x).size(), c.vertices) << c.x << " in " << c.rect.right;
    }
}

}  // namespace tilemap_draw_test
