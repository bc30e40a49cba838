// The ground of a level chunk room: legacy tiles on an assets layer, laid out from a small seeded grammar so that
// every chunk of a biome reads as the same ground and no two chunks look alike. The game's chunk capture lists
// these tiles and names each by its sprite, so the sheet is a sprite of the data file.
//
// The grammar works on the 32-pixel board cells of the stage band, from the top row down to y 480:
//   ground patches  2 + type rectangles of bare ground (sheet cell 0), 2 to 5 cells wide and 2 to 3 high;
//   scatter         6 + 2 x type cells of tufts or stones (cells 1 and 3), small pictures on clear cells that
//                   show the ground under them, so one that falls on a bare patch is left out;
//   a path          one cell high (cell 2), entering at the left edge and leaving at the right edge on the middle
//                   row, so that any chunks laid side by side join up, and wandering one row up or down between.
// Cells are emitted row by row from the top left. The same layout always gives the same tiles.
#pragma once

#include <cstdint>

#include "room_writer.h"

namespace datafile {

struct ChunkTileLayout {
    int32_t sheet = 0;     // the sprite of the sheet: a row of 32 x 32 cells (the painter's "tiles" shape)
    uint32_t seed = 0;
    int32_t type = 0;      // the chunk type: busier ground for higher types
    int32_t top = 160;     // the stage's top edge; the band runs to y 480
};

// The board cell, the sheet's cell size and the bottom edge of every biome's stage.
constexpr int32_t kChunkCell = 32;
constexpr int32_t kChunkStageBottom = 480;
// The depth of the ground layer. The board draws its deepest things, still decorations and the nests, ponds and
// swarms that sort by y, from a layer of 1000000 to about 1010000; the ground lies behind them all. The game room
// holds an empty layer at this depth so that the level backdrops, which the game puts behind the room's rearmost
// layer, lie behind the ground, and the chunks' tiles land on that layer when the board is built.
constexpr int32_t kChunkTileDepth = 1100000;

// The ground's assets layer, empty: the game room's, which the board's ground tiles join.
RoomLayerInfo ChunkTiles_GroundLayer();

// The assets layer of a room of the given width holding the layout's tiles.
RoomLayerInfo ChunkTiles_Layer(const ChunkTileLayout& layout, int32_t roomWidth);

}  // namespace datafile
