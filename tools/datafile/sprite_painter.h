// Paints a sprite's frames from its recipe in the manifest, so that the game's look is made by the build rather
// than drawn by hand: every kind of thing has its shape, and the palette and seed make each species or biome its
// own. The same recipe always gives the same pixels.
//
// Shapes, with what their colours paint (missing colours fall back to greys):
//   plain       a rectangle of colour 0, with a border of colour 1 when given
//   critter     a four-legged animal from the side: body 0, belly and markings 1, eye 2; the seed sets its build
//               (body, head, ears, tail, legs); frames step the legs, odd frame pairs lie down or pounce
//   bird        a bird: body 0, wings 1, beak 2; frames flap
//   plant       stem 0 with leaves or a bloom 1; frames grow
//   fruit       a bush 0 bearing fruit 1
//   pond        water 0 with a rim 1
//   egg         an oval 0 with spots 1; frame 1 shows it cracked
//   block       a ground block: fill 0, top edge 1, speckles 2; each frame varies the speckles
//   trunk       a stretch of standing trunk: bark 0 with grooves 1, shaded round and lit from the upper left; each
//               frame has its own grooves
//   tree_foot   a trunk whose sides flare below its middle into roots on the ground
//   log         a felled trunk lying on the ground, its sawn end to the right
//   canopy      a crown of leaf balls 0 lit by 1
//   background  a backdrop: sky from 0 at the top to 1, far hills 2, near hills 3
//   icon        a round badge 0 with a symbol 1 (the seed picks it, frames step through the symbols)
//   panel       a rounded box 0 with a border 1
//   ring        a ring 0
//   wedge       a slice of a round timer, a twelfth of a turn of translucent colour 0 from the middle of the left
//               edge (where its origin belongs) out to the right edge
//   aura        a soft disc 0 whose strength pulses over the frames
//   drop        a falling streak 0
//   pointer     an arrow 0 outlined by 1, its tip at the top-left corner
//   portal      an arch 0 whose inside glows 1 on the open frames
//   tiles       a row of square ground cells as tall as the image for room tiles: bare ground 0, ground with
//               tufts 2, a path 1, ground with stones or blooms 3, repeating
//   picture     the recipe's picture file, trimmed to what it shows and fitted inside the frame (centred across,
//               standing on the bottom edge); every frame alike
//   creature    the recipe's picture in the pose of each frame (the "poses" list, see creature_sheet.h), turned
//               round first when "mirror" is on, and in one colour shaded by its lightness when colour 0 is given;
//               a picture that is no path names a body painted by painted_body.h
//   pictures    one picture per frame: the recipe's picture files, separated by spaces, each fitted as "picture"
//               and shaded like "creature" by the frame's colour (0: as it is); an entry that is no path names
//               the shape that paints its frame in that colour
//   ground_tiles, ground, pool    cut from terrain pictures (terrain_cutter.h)
//   scene, fill, gateway          cut from scenery pictures (scenery_cutter.h)
//   the interface's shapes   painted by interface_painter.h
// A recipe with "outline" on gets a pale rim round every frame's figure (Picture_Outline), whatever its shape.
#pragma once

#include <cstdint>
#include <vector>

#include "manifest.h"

namespace datafile {

// One RGBA image (width * height * 4 bytes, rows from the top) per frame. Throws std::invalid_argument for a shape
// it does not know.
std::vector<std::vector<uint8_t>> Sprite_PaintFrames(const SpriteRecipe& recipe);

}  // namespace datafile
