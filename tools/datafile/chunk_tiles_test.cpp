/*
 * Runs ChunkTiles_Layer on rooms 1024 pixels wide and checks the tiles it returns: that they lie
 * on the grid, that the path joins up, that bare patches have no holes, and that the seed decides
 * the result. CellsOf turns a layer into a map from pixel position to sheet cell, which the later
 * tests search by neighbour or compare whole. The grid test walks the tile list itself, since a
 * map would hide two tiles on one place.
 */
#include "chunk_tiles.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

namespace datafile {
namespace chunk_tiles_test {

// Keys are pixel positions, not column and row. A tile's left edge in the sheet gives back its
// cell, so 96 / 32 is cell 3. If two tiles shared a position, the later one would win.
std::map<std::pair<int32_t, int32_t>, int32_t> CellsOf(const RoomLayerInfo& layer) {
    std::map<std::pair<int32_t, int32_t>, int32_t> cells;
    for (const RoomTileInfo& t : layer.tiles) cells[{t.x, t.y}] = t.left / kChunkCell;
    return cells;
}

TEST(ChunkTiles, EveryTileIsABoardCellOfTheStageBandCutFromTheSheet) {
    // The two tops give bands of different height: (480 - 96) / 32 is 12 rows and (480 - 160) / 32
    // is 10.
    for (int32_t top : {96, 160}) {
        const RoomLayerInfo layer = ChunkTiles_Layer({326, 7, 3, top}, 1024);
        EXPECT_EQ(layer.type, 3);
        EXPECT_EQ(layer.depth, kChunkTileDepth);
        ASSERT_FALSE(layer.tiles.empty());
        std::set<std::pair<int32_t, int32_t>> seen;
        for (const RoomTileInfo& t : layer.tiles) {
            EXPECT_EQ(t.background, 326);
            EXPECT_EQ(t.depth, kChunkTileDepth);
            EXPECT_EQ(t.width, kChunkCell);
            EXPECT_EQ(t.height, kChunkCell);
            EXPECT_EQ(t.top, 0);
            EXPECT_TRUE(t.left >= 0 && t.left <= 3 * kChunkCell && t.left % kChunkCell == 0) << t.left;
            EXPECT_TRUE(t.x >= 0 && t.x + kChunkCell <= 1024 && t.x % kChunkCell == 0) << t.x;
            EXPECT_TRUE(t.y >= top && t.y + kChunkCell <= kChunkStageBottom && (t.y - top) % kChunkCell == 0) << t.y;
            EXPECT_TRUE(seen.insert({t.x, t.y}).second) << "two tiles on " << t.x << "," << t.y;
        }
    }
}

// The path enters and leaves on the middle row, so any two chunks side by side join, and it runs unbroken: each
// column holds path cells, and a column's cells meet the next column's by an edge.
TEST(ChunkTiles, ThePathCrossesTheChunkOnTheMiddleRowAtBothEdgesWithoutABreak) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        const auto cells = CellsOf(ChunkTiles_Layer({326, seed, 2, 160}, 1024));
        // Divides down to a whole row before multiplying back, as the layout does with rows / 2:
        // 320 / 32 / 2 is row 5, so y is 160 + 5 * 32 = 320.
        const int32_t middle = 160 + (kChunkStageBottom - 160) / kChunkCell / 2 * kChunkCell;
        EXPECT_EQ(cells.at({0, middle}), 2) << seed;
        EXPECT_EQ(cells.at({1024 - kChunkCell, middle}), 2) << seed;
        for (int32_t x = 0; x + kChunkCell < 1024; x += kChunkCell) {
            bool joined = false;
            for (int32_t y = 160; y < kChunkStageBottom; y += kChunkCell) {
                const auto here = cells.find({x, y}), right = cells.find({x + kChunkCell, y});
                // Both columns need a path cell in the same row; cells that touch only at a corner
                // do not count. The layout meets this by marking the old and the new row in the
                // column where it steps.
                joined |= here != cells.end() && here->second == 2 && right != cells.end() && right->second == 2;
            }
            EXPECT_TRUE(joined) << "seed " << seed << " breaks after x " << x;
        }
    }
}

// Tufts and stones are small pictures on clear cells: none lies inside a bare patch, where it would leave a hole
// with the backdrop showing through.
TEST(ChunkTiles, NoTuftOrStoneMakesAHoleInABarePatch) {
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        for (int32_t type : {0, 3, 5}) {
            const auto cells = CellsOf(ChunkTiles_Layer({326, seed, type, 160}, 1024));
            // A place without a tile counts as not bare, and so does one beyond the band, so a
            // picture at the border is never taken for a hole.
            auto bare = [&](int32_t x, int32_t y) {
                const auto cell = cells.find({x, y});
                return cell != cells.end() && cell->second == 0;
            };
            for (const auto& [place, cell] : cells) {
                if (cell != 1 && cell != 3) continue;
                const auto [x, y] = place;
                EXPECT_FALSE(bare(x - kChunkCell, y) && bare(x + kChunkCell, y) && bare(x, y - kChunkCell) &&
                             bare(x, y + kChunkCell))
                    << "seed " << seed << " type " << type << " at " << x << "," << y;
            }
        }
    }
}

TEST(ChunkTiles, TheSameLayoutGivesTheSameTilesAndOtherSeedsOrBusierTypesOthers) {
    const auto first = CellsOf(ChunkTiles_Layer({327, 12, 1, 96}, 1024));
    EXPECT_EQ(CellsOf(ChunkTiles_Layer({327, 12, 1, 96}, 1024)), first);
    EXPECT_NE(CellsOf(ChunkTiles_Layer({327, 13, 1, 96}, 1024)), first);
    // Sums over twenty seeds because patches may overlap and scattered cells may coincide, so one
    // busy chunk need not hold more tiles than one quiet chunk.
    size_t quiet = 0, busy = 0;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        quiet += ChunkTiles_Layer({327, seed, 0, 96}, 1024).tiles.size();
        busy += ChunkTiles_Layer({327, seed, 5, 96}, 1024).tiles.size();
    }
    EXPECT_GT(busy, quiet);
}

}  // namespace chunk_tiles_test
}  // namespace datafile
