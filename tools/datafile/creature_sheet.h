// A creature's sheet made from one picture of it: every frame holds the same picture in a pose. The game mirrors a
// unit that faces left itself, so every frame faces right; a picture that faces left is turned round first.
//
// Poses, one word per frame (a run of the same word is one animation, and the frame's place in its run moves it):
//   rest     standing; the second frame of a run breathes in (a little lower)
//   move     walking: every other frame of the run steps up off the ground, nodding
//   sleep    lying down: squashed low and wide, in shade, breathing across the run
//   attack   a lunge forward with the head down, further on every other frame
//   up       climbing: the head tilted up, stepping
//   down     descending: the head tilted down, stepping
//   fly      a wing beat over four frames: the body lifts and folds
//   sway     food in the wind: tilted one way, then the other
//   grow     a plant coming up: small at the start of the run, full size at its end
//   eaten    what is left: small, grey and faint
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "picture_file.h"

namespace datafile {

// The picture (already trimmed and facing right) fitted inside a frame of width x height, standing on its bottom
// edge, at the larger size that the poses are worked at. Every frame of a sheet is posed from this one body.
RgbaPicture Creature_Body(const RgbaPicture& picture, int32_t width, int32_t height);

// Frame `frame` of a sheet of width x height frames whose poses are `poses`: the body made for that size, posed.
// Throws std::invalid_argument for a pose word it does not know, a frame outside the poses or a body made for
// another size.
RgbaPicture Creature_Frame(const RgbaPicture& body, const std::vector<std::string>& poses, int32_t frame,
                           int32_t width, int32_t height);

// The picture turned round left to right.
RgbaPicture Creature_Mirror(const RgbaPicture& picture);

// The picture in one colour: each pixel keeps its alpha and its lightness, shading the colour 0xRRGGBB (a brown
// bear made white keeps its shape and shadows).
RgbaPicture Creature_Tint(const RgbaPicture& picture, uint32_t rgb);

}  // namespace datafile
