// The tile of the level-selection screen and the completion badge. The tile is a frame of the level tile sprite,
// tinted with the level's colour (`_blend`) while the level can be played, with the level's text centred over a
// shadow and a small marker on tiles that show frame 1; it answers the pointer as the icon button does, without a
// tooltip. The badge is a frame of the badge sprite with a caption below its top edge and no pointer handling.
// lightui_create_level_button and lightui_create_level_complete_badge make them.
#pragma once

#include "core/code_link.h"

// Layer -100000 and the defaults: the size of sprite 256, no callback, active, white text in font 0 over a dark red
// shadow, a white tint.
void kzl_Object_obj_lightui_level_button_Create_0(CInstance* self, CInstance* other);
// The button step without a tooltip.
void kzl_Object_obj_lightui_level_button_Step_0(CInstance* self, CInstance* other);
// The frame, 4 pixels lower while pressed; while active the tint over it and, on frame 1, the marker near its
// bottom; then the text (greyed and translucent while inactive) 5 pixels above the middle over its shadow.
void kzl_Object_obj_lightui_level_button_Draw_0(CInstance* self, CInstance* other);

// Layer -100000 and the defaults: the size of sprite 242, white caption in font 0 over a dark red shadow.
void kzl_Object_obj_lightui_level_complete_badge_Create_0(CInstance* self, CInstance* other);
// Place and visibility from the parent only.
void kzl_Object_obj_lightui_level_complete_badge_Step_0(CInstance* self, CInstance* other);
// The frame of sprite 242 and the caption 60 pixels below its top, whatever the caption's height.
void kzl_Object_obj_lightui_level_complete_badge_Draw_0(CInstance* self, CInstance* other);
