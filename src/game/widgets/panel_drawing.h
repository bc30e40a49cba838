// Frames and bars of any size drawn from one fixed-size sprite: the framed panel every menu screen sits on, and the
// stretched bars of buttons, sliders, scroll boxes and the window's caption. Each runs in a Draw handler as the widget
// that draws, draws in that event's room coordinates with the draw alpha in force, keeps its working values in the
// widget's variables (recomputed at every call) and answers 0. Every piece is a part of a sprite frame drawn
// unscaled; a piece of no width or height draws nothing.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// lightui_draw_window_panel(sprite, frame, corner, x, y, w, h): the sprite's four corner squares at the panel's
// corners, white strips along its edges, a shadow band along its bottom sampled 90 pixels at a time from the sprite's
// bottom 6 rows, and black over the whole room outside the panel; the draw colour stays black. The inside is not
// filled, and frame 0 is drawn whatever the frame argument says.
TaggedValue& kzl_Script_lightui_draw_window_panel(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                  TaggedValue** args);

// lightui_draw_sprite_repeat_x(sprite, frame, x, y, width, cap): a bar of the sprite's height: the left and right
// caps, and between them the sprite's own middle cut to the bar's length (not repeated), so a bar wider than its
// sprite leaves a gap before the right cap. A negative frame is the widget's image index.
TaggedValue& kzl_Script_lightui_draw_sprite_repeat_x(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                     TaggedValue** args);

// lightui_draw_sprite_repeat_y(sprite, frame, x, y, height, cap): the same bar standing up, the sprite's width wide.
TaggedValue& kzl_Script_lightui_draw_sprite_repeat_y(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                     TaggedValue** args);
