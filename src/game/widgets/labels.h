// The two text widgets: the label, whose text starts at the widget's place, and the right-aligned label, whose text
// ends there. Each measures its text at every Draw and keeps the size as its own, so that centring in the parent
// works on the text's real extent from the next step on. lightui_create_label and lightui_create_label_right_align
// make them.
#pragma once

#include "core/code_link.h"

// Layer -100000 and the defaults: no text, white, font 1, size 0, placed at (0, 0).
void kzl_Object_obj_lightui_label_Create_0(CInstance* self, CInstance* other);
// Visibility and place from the parent.
void kzl_Object_obj_lightui_label_Step_0(CInstance* self, CInstance* other);
// The text (any value, as its text; # breaks a line) at the label's place in its colour at alpha 1, in the current
// alignment; leaves its colour and alpha 1.
void kzl_Object_obj_lightui_label_Draw_0(CInstance* self, CInstance* other);

// The same defaults as the label's, on the depth it was made at and with no place until its first step (it draws
// nothing before then).
void kzl_Object_obj_lightui_label_right_align_Create_0(CInstance* self, CInstance* other);
void kzl_Object_obj_lightui_label_right_align_Step_0(CInstance* self, CInstance* other);
// As the label's, drawn its measured width left of its place.
void kzl_Object_obj_lightui_label_right_align_Draw_0(CInstance* self, CInstance* other);
