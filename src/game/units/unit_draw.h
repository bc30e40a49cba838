// How every object on the board draws itself, run from its Draw event as the object itself. UnitDraw() draws a
// unit (animal, plant, pond, power-up, egg, exit; the player's animal too): its frame when the game is READY, the
// player's idle countdown ring and motion trail, the body (outlined in the power-up's colour while one is in
// effect), a pulsing wash over a unit whose vitals are low or that is poisoned and slowed, the dust cloud, then the
// vital bar and, with Debug on, the debug overlays. Nothing at all while the unit sits in its nest.
// DrawUnitGhost(x, y, xscale, yscale) draws the faint trail of the player's animal running at the fast speed and
// keeps its position history (_GhostX, _GhostY: oldest first, 999999999 for an empty entry).
// BlockDecoDraw() draws a block or a decoration, and with Debug on a frame inside its bounding box.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"
#include "game_asset_indices.h"

namespace unit_draw {

// The sprites drawn by role: the idle countdown ring and the dust cloud, whose frame count sets its length.
constexpr int kIdleRingSprite = sprites::spr_224_circular_timer_ring_texture;
constexpr int kDustSprite = sprites::spr_002_dust_cloud;

}  // namespace unit_draw

TaggedValue& kzl_Script_UnitDraw(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                 TaggedValue** args);
TaggedValue& kzl_Script_DrawUnitGhost(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args);
TaggedValue& kzl_Script_BlockDecoDraw(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args);
