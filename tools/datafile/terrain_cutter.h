// Ground cut from terrain pictures that installed packages ship: six-sided terrain tiles laid edge to edge into
// seamless ground, cut into the square cells of a room tile sheet, spread under the board as a backdrop with a
// ragged top edge, or held in an oval as a pond. Every shape returns a picture of the recipe's size; the recipe's
// "picture" lists the files by blanks.
//
//   ground_tiles  a row of square cells as tall as the image, each seamless with itself: cell k is cut from the
//                 k-th entry of the list (repeating), an entry being a terrain file, or a terrain file and a small
//                 picture set in the cell's middle joined by "+" (tufts, stones, blooms); an entry that starts with
//                 "+" is the small picture alone on a clear cell, which shows the ground under it without an edge;
//                 an entry "-" is a clear cell, for a biome whose bare ground is the ground under the board
//   ground        the terrain files before "|" laid over the lowest kGroundRows rows below a wavy edge darkened by
//                 colour 0 (the ground mixed towards colour 1 when given), with the pictures after "|" scattered
//                 over it; transparent above, and seamless across
//   pool          the terrain files (water or ice) in an oval ringed by a bank of colour 0
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "manifest.h"
#include "picture_file.h"

namespace datafile {

// The six-sided tiles of the terrain pictures: 72 pixels across, columns 54 apart, every other column half a tile
// lower; so ground laid from them repeats across every 108 pixels.
constexpr int32_t kTerrainTileSize = 72;
constexpr int32_t kTerrainRepeat = 108;
// How far up a ground backdrop reaches from its bottom edge.
constexpr int32_t kGroundRows = 448;

// The tiles laid edge to edge over width x height, each drawn from the list by the seed; the left and right edges
// meet seamlessly when the width is a multiple of kTerrainRepeat.
RgbaPicture Terrain_Lay(const std::vector<RgbaPicture>& tiles, int32_t width, int32_t height, uint32_t seed);

// A size x size square of the ground (which must be at least twice as large each way) that repeats seamlessly:
// each pixel mixes the ground at its place with the ground a size further right and down, weighted by how near it
// lies to each edge.
RgbaPicture Terrain_SeamlessCell(const RgbaPicture& ground, int32_t size);

RgbaPicture Terrain_CutGroundTiles(const SpriteRecipe& recipe, int32_t frame);
RgbaPicture Terrain_CutGround(const SpriteRecipe& recipe, int32_t frame);
RgbaPicture Terrain_CutPool(const SpriteRecipe& recipe, int32_t frame);

}  // namespace datafile
