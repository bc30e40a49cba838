// The icon button: one frame of a sprite that runs its callback script when the pointer presses and releases on it.
// It can be inactive (greyed, with a marker), selected (yellow outline and marker) or outlined (light outline), and
// shows its tooltip once the pointer has rested on it. lightui_create_icon_button makes it.
#pragma once

#include "core/code_link.h"

// Layer -100000 and the defaults: no callback (_cb and _id -4), active, visible, neither selected nor outlined, no
// tooltip.
void kzl_Object_obj_lightui_icon_button_Create_0(CInstance* self, CInstance* other);
// The button step with its tooltip timer.
void kzl_Object_obj_lightui_icon_button_Step_0(CInstance* self, CInstance* other);
// The tooltip is due.
void kzl_Object_obj_lightui_icon_button_Alarm_0(CInstance* self, CInstance* other);
// The frame at the button's place, 4 pixels lower while pressed when it has a callback, scaled by the image scales:
// outlined in yellow when selected, in light grey when active and outlined, else plain (inactive: grey, opaque); then
// the small marker at its bottom middle when it is selected (frame 1) or inactive (frame 3). Nothing while _visible
// is 0.
void kzl_Object_obj_lightui_icon_button_Draw_0(CInstance* self, CInstance* other);
// The tooltip at the pointer while it is due.
void kzl_Object_obj_lightui_icon_button_Draw_73(CInstance* self, CInstance* other);
