// The sixteen objects of the light widget toolkit (131 to 146). Their Pre-create handlers only hand the event to the
// parent's handler: the widgets have no common parent, so nothing runs, but each handler is the compiled code of its
// object's record. Each widget's own Create, Step, Draw and input handlers belong with its behaviour.
#pragma once

#include "core/code_link.h"

void kzl_Object_obj_lightui_checkbox_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_obj_lightui_container_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_obj_lightui_icon_button_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_obj_lightui_label_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_obj_lightui_label_right_align_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_obj_lightui_level_button_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_obj_lightui_level_complete_badge_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_obj_lightui_menu_button_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_obj_lightui_panel_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_obj_lightui_panel_container_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_obj_lightui_radio_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_obj_lightui_scroll_box_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_obj_lightui_scroll_box_dummy_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_obj_lightui_slider_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_obj_lightui_toggle_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_obj_lightui_window_PreCreate_0(CInstance* self, CInstance* other);
