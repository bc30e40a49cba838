// The interface's art: window frames and caption bars, buttons with their pictures, toggles, sliders, check boxes,
// the HUD strip and the title pictures. Each paints one frame of a sprite into a cleared picture of the sprite's size;
// the sprite painter registers them as shapes. The same recipe always gives the same pixels.
//
// Shapes, with what their colours paint (missing colours fall back to the interface's greens and creams):
//   window_frame   a rounded frame for panels of any size: a border 0 10 pixels wide (15 along the bottom, whose
//                  last 6 rows shade into 1), its inside transparent, so that the corners join the border strips
//                  that the game draws between them at a corner size of 30 or 60
//   caption_bar    a rounded tab 0 with a rim 1 and a lighter top, its middle half high, centred on the sprite's height
//   button         a rounded face 0 with a rim 1 and a bevel; frame n carries the n-th picture of the recipe's
//                  picture list (files separated by spaces, "-" for none) or, where it is "tick", a painted tick,
//                  fitted in a square of the recipe's picture_size (6 pixels less than the smaller side when not
//                  given); where it is "corner-close", the frame is a small round close button in the top-right corner
//   disc_button    the same on a round face
//   toggle         a switch: a track and a knob that slides from the right (frame 0, on, track 0) to the left (the
//                  last frame, off, track 1)
//   slider_track   a groove 1 (frame 0) or the same groove filled with 0 (frame 1)
//   slider_handle  a round knob 0 with a rim 1; frame 1 is paler
//   check_box      a box 0 with a rim 1: frame 0 empty, 1 ticked, 2 crossed, 3 a small tick alone
//   strip          a translucent band 0 with a lighter top edge 1, for the HUD
//   title          a landscape (sky 0, hills 2 and 3, light 1) with the game's name: the picture list's first word is
//                  a TrueType font file, the rest is the name, written in cream with a dark outline
//   name_plate     the game's name alone on a transparent ground, as in title
#pragma once

#include <cstdint>

#include "manifest.h"
#include "picture_file.h"

namespace datafile {

// Each fills the frame's pixels of canvas, which comes cleared (transparent) at the sprite's size.
void Interface_WindowFrame(RgbaPicture& canvas, const SpriteRecipe& recipe, int32_t frame);
void Interface_CaptionBar(RgbaPicture& canvas, const SpriteRecipe& recipe, int32_t frame);
void Interface_Button(RgbaPicture& canvas, const SpriteRecipe& recipe, int32_t frame);
void Interface_DiscButton(RgbaPicture& canvas, const SpriteRecipe& recipe, int32_t frame);
void Interface_Emblem(RgbaPicture& canvas, const SpriteRecipe& recipe, int32_t frame);
void Interface_Toggle(RgbaPicture& canvas, const SpriteRecipe& recipe, int32_t frame);
void Interface_SliderTrack(RgbaPicture& canvas, const SpriteRecipe& recipe, int32_t frame);
void Interface_SliderHandle(RgbaPicture& canvas, const SpriteRecipe& recipe, int32_t frame);
void Interface_CheckBox(RgbaPicture& canvas, const SpriteRecipe& recipe, int32_t frame);
void Interface_Strip(RgbaPicture& canvas, const SpriteRecipe& recipe, int32_t frame);
void Interface_Title(RgbaPicture& canvas, const SpriteRecipe& recipe, int32_t frame);
void Interface_Backdrop(RgbaPicture& canvas, const SpriteRecipe& recipe, int32_t frame);
void Interface_NamePlate(RgbaPicture& canvas, const SpriteRecipe& recipe, int32_t frame);

}  // namespace datafile
