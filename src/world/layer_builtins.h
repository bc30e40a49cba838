// The script-facing built-ins of the new-format rooms: layers, their background, sprite, tile-map and legacy tile
// elements, and tile words. Each family's table is in registration order.
#pragma once

#include <span>

#include "core/builtin_group.h"

std::span<const BuiltinSpec> LayerBuiltins();
std::span<const BuiltinSpec> LayerBackgroundBuiltins();
std::span<const BuiltinSpec> LayerSpriteBuiltins();
// The tile-map family, draw_tilemap and draw_tile included.
std::span<const BuiltinSpec> TilemapBuiltins();
std::span<const BuiltinSpec> TileDataBuiltins();
std::span<const BuiltinSpec> LayerTileBuiltins();
