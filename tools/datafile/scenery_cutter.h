// Scenery cut from pictures that installed packages ship: the far view behind a level, and things stretched to fill
// their frame. Every shape returns a picture of the recipe's size.
//
//   scene  a sky from colour 0 at the top to colour 1 at the horizon (a fifth down; no sky without colours), the
//          terrain files before "|" laid below it, and the pictures after "|" standing along the horizon in two
//          rows, the far one hazier (towards colour 2, or colour 1); seamless across when the width is a multiple
//          of kTerrainRepeat
//   fill   the recipe's pictures, one a frame in turn, trimmed and stretched to fill the frame (rocks and other
//          blocks that the board's cells hold), mixed a third of the way towards colour 0 when given
//   gateway  a way out: frame k shows the k-th picture (repeating) fitted inside the frame, mixed a quarter of the
//            way towards colour 1 when given; odd frames are open, and glow with colour 0 in the doorway
#pragma once

#include <cstdint>

#include "manifest.h"
#include "picture_file.h"

namespace datafile {

RgbaPicture Scenery_CutScene(const SpriteRecipe& recipe, int32_t frame);
RgbaPicture Scenery_CutFill(const SpriteRecipe& recipe, int32_t frame);
RgbaPicture Scenery_CutGateway(const SpriteRecipe& recipe, int32_t frame);

}  // namespace datafile
