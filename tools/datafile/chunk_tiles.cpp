#include "chunk_tiles.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "seeded_dice.h"

namespace datafile {
namespace {

// The cells of the sheet, by their place in its row.
enum GroundCell : int32_t {
    eGround_None = -1,
    eGround_Bare = 0,
    eGround_Tufts = 1,
    eGround_Path = 2,
    eGround_Stones = 3,
};

}  // namespace

RoomLayerInfo ChunkTiles_GroundLayer() {
    RoomLayerInfo layer;
    layer.name = "Ground";
    layer.id = 1;
    layer.type = 3;
    layer.depth = kChunkTileDepth;
    return layer;
}

RoomLayerInfo ChunkTiles_Layer(const ChunkTileLayout& layout, int32_t roomWidth) {
    const int32_t columns = std::max(roomWidth / kChunkCell, 1);
    const int32_t rows = std::max((kChunkStageBottom - layout.top) / kChunkCell, 1);
    std::vector<int32_t> cells(static_cast<size_t>(columns) * rows, eGround_None);
    auto at = [&](int32_t column, int32_t row) -> int32_t& {
        return cells[static_cast<size_t>(row) * columns + column];
    };
    SeededDice dice(layout.seed);
    const int32_t busy = std::max(layout.type, 0);

    for (int32_t patch = 0; patch < 2 + busy; ++patch) {
        const int32_t width = std::min(dice.Whole(2, 5), columns), height = std::min(dice.Whole(2, 3), rows);
        const int32_t left = dice.Whole(0, columns - width), top = dice.Whole(0, rows - height);
        for (int32_t row = top; row < top + height; ++row) {
            for (int32_t column = left; column < left + width; ++column) at(column, row) = eGround_Bare;
        }
    }
    for (int32_t i = 0; i < 6 + 2 * busy; ++i) {
        const int32_t column = dice.Whole(0, columns - 1), row = dice.Whole(0, rows - 1);
        const int32_t scattered = dice.Whole(0, 1) == 0 ? eGround_Tufts : eGround_Stones;
        // Tufts and stones are small pictures on clear cells: on a bare patch they would leave a hole in it.
        if (at(column, row) != eGround_Bare) at(column, row) = scattered;
    }
    const int32_t middle = rows / 2;
    int32_t row = middle;
    for (int32_t column = 0; column < columns; ++column) {
        // Back towards the middle row over the last columns, so the path leaves where the next chunk's enters.
        const int32_t left = columns - 1 - column;
        const int32_t before = row;
        if (std::abs(row - middle) >= left) {
            row += row < middle ? 1 : (row > middle ? -1 : 0);
        } else if (column > 0 && dice.Whole(0, 3) == 0) {
            row = std::clamp(row + (dice.Whole(0, 1) == 0 ? -1 : 1), 0, rows - 1);
        }
        at(column, before) = eGround_Path;  // a step up or down keeps the cells joined by an edge
        at(column, row) = eGround_Path;
    }

    RoomLayerInfo layer = ChunkTiles_GroundLayer();
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c < columns; ++c) {
            if (at(c, r) == eGround_None) continue;
            RoomTileInfo tile;
            tile.x = c * kChunkCell;
            tile.y = layout.top + r * kChunkCell;
            tile.background = layout.sheet;
            tile.left = at(c, r) * kChunkCell;
            tile.width = tile.height = kChunkCell;
            tile.depth = kChunkTileDepth;
            layer.tiles.push_back(tile);
        }
    }
    return layer;
}

}  // namespace datafile
