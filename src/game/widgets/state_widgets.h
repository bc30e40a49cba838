// The three state widgets of the toolkit, made by lightui_create_checkbox, _radio and _toggle: a check box with a
// label (on or off), a radio with a label (one selected per `_id`) and a switch without one, which slides to its new
// position a frame per step. Each step they place themselves in their parent and answer the pointer: with a mouse
// a press on the widget arms it and a release over it acts; on a touch screen every release over it acts, active or
// not. Acting flips the state (a radio is selected) and reports (`_id`, `_state`), a radio (`_id`, `_value`), to the
// callback script in `_cb`. Radios and toggles show their tooltip once the pointer has rested on them two seconds.
#pragma once

#include "core/code_link.h"

// Layer -100000 and the defaults: on, no callback (`_cb` and `_id` -4), active, the label empty, white, in font 1,
// the size of sprite 254.
void kzl_Object_obj_lightui_checkbox_Create_0(CInstance* self, CInstance* other);
void kzl_Object_obj_lightui_checkbox_Step_0(CInstance* self, CInstance* other);
// Sprite 254 at the frame of its state, with the highlight's scale and blend, and its label to the right of it.
void kzl_Object_obj_lightui_checkbox_Draw_0(CInstance* self, CInstance* other);

// As the check box, with an empty value and no tooltip.
void kzl_Object_obj_lightui_radio_Create_0(CInstance* self, CInstance* other);
void kzl_Object_obj_lightui_radio_Step_0(CInstance* self, CInstance* other);
// The tooltip is due.
void kzl_Object_obj_lightui_radio_Alarm_0(CInstance* self, CInstance* other);
// As the check box, the label placed for the radio's sprite; then the tooltip at the pointer while it is due.
void kzl_Object_obj_lightui_radio_Draw_0(CInstance* self, CInstance* other);

// Layer -100000, the size of sprite 265 at frame 0, not animated by the runner; its state comes from its creation
// script.
void kzl_Object_obj_lightui_toggle_Create_0(CInstance* self, CInstance* other);
void kzl_Object_obj_lightui_toggle_Step_0(CInstance* self, CInstance* other);
void kzl_Object_obj_lightui_toggle_Alarm_0(CInstance* self, CInstance* other);
// Sprite 265 at the switch's frame, plain; then the tooltip at the pointer while it is due.
void kzl_Object_obj_lightui_toggle_Draw_0(CInstance* self, CInstance* other);
