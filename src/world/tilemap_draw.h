// Tile-map drawing: the cells of a tile-map element drawn from their tile set (a background with tile fields).
// Tile sets whose image is a whole texture or an untrimmed page entry write the visible cells straight into the
// batcher; others draw every cell on its own.
#pragma once

#include <cstdint>

#include "graphics/view.h"

struct CLayer;
struct CLayerTilemapElement;

// The cells with the map's top-left corner at (x, y), each word masked, at the map's animation frame and the current
// draw depth; mirror, flip and rotate bits are honoured.
void Tilemap_Draw(const GR_ViewBounds& rect, const CLayerTilemapElement* map, float x, float y, uint32_t mask);
// The element's cells at its position plus the layer's offset (no layer: the position alone), at the current draw
// depth. Cell words are masked by the element's and the global mask; mirror, flip and rotate bits are honoured.
void DrawLayerTilemap(const GR_ViewBounds& rect, const CLayer* layer, const CLayerTilemapElement* map);
