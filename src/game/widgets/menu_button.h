// The menu button: the wide text button of the menu screens, its object's own sprite stretched across the button,
// an optional small icon at its left end and a centred caption over a drop shadow. It answers the pointer like the
// icon button and shows its tooltip the same way. lightui_create_menu_button makes it.
#pragma once

#include "core/code_link.h"

// Layer -100000 and the defaults: 200 pixels wide and as high as the object's sprite, no icon, no callback, a white
// caption in font 1 over a dark red shadow at alpha 0.45.
void kzl_Object_obj_lightui_menu_button_Create_0(CInstance* self, CInstance* other);
// The button step with its tooltip timer.
void kzl_Object_obj_lightui_menu_button_Step_0(CInstance* self, CInstance* other);
// The tooltip is due.
void kzl_Object_obj_lightui_menu_button_Alarm_0(CInstance* self, CInstance* other);
// The bar, the icon and the caption (# breaks a line) centred with its shadow 2 pixels lower, all 4 pixels lower
// while the pointer rests on the button without pressing it. Neither the active state nor the image variables
// change the look. Leaves the caption's colour and alpha 1; nothing while _visible is 0.
void kzl_Object_obj_lightui_menu_button_Draw_0(CInstance* self, CInstance* other);
// The tooltip at the pointer while it is due.
void kzl_Object_obj_lightui_menu_button_Draw_73(CInstance* self, CInstance* other);
