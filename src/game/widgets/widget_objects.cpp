/*
 * Passes the Pre-create event of each of the sixteen toolkit objects on to the handler of that
 * object's parent. All handlers go through one helper and differ only in the name they give it.
 * They set no widget variables and keep no state between calls, so their order in the file has no
 * effect.
 */
#include "game/widgets/widget_objects.h"

#include "core/game_code.h"
#include "game/game_builtins.h"

namespace {

// Opens a scope for the instance under the handler's name and raises the inherited event from it.
// The scope must come first, as event_inherited works on it. Callers pass string literals, which
// live as long as the program, so the pointer stays valid for the whole life of the scope.
void WidgetEventToParent(CInstance* self, CInstance* other, const char* name) {
    kzl::Scope s(self, other, name);
    fn::event_inherited(s);
}

}  // namespace

// The string spells out the handler's own name. A handler copied from this one needs the new name
// in both places, as the compiler does not compare them.
void kzl_Object_obj_lightui_checkbox_PreCreate_0(CInstance* self, CInstance* other) {
    WidgetEventToParent(self, other, "kzl_Object_obj_lightui_checkbox_PreCreate_0");
}

void kzl_Object_obj_lightui_container_PreCreate_0(CInstance* self, CInstance* other) {
    WidgetEventToParent(self, other, "kzl_Object_obj_lightui_container_PreCreate_0");
}

void kzl_Object_obj_lightui_icon_button_PreCreate_0(CInstance* self, CInstance* other) {
    WidgetEventToParent(self, other, "kzl_Object_obj_lightui_icon_button_PreCreate_0");
}

void kzl_Object_obj_lightui_label_PreCreate_0(CInstance* self, CInstance* other) {
    WidgetEventToParent(self, other, "kzl_Object_obj_lightui_label_PreCreate_0");
}

void kzl_Object_obj_lightui_label_right_align_PreCreate_0(CInstance* self, CInstance* other) {
    WidgetEventToParent(self, other, "kzl_Object_obj_lightui_label_right_align_PreCreate_0");
}

void kzl_Object_obj_lightui_level_button_PreCreate_0(CInstance* self, CInstance* other) {
    WidgetEventToParent(self, other, "kzl_Object_obj_lightui_level_button_PreCreate_0");
}

void kzl_Object_obj_lightui_level_complete_badge_PreCreate_0(CInstance* self, CInstance* other) {
    WidgetEventToParent(self, other, "kzl_Object_obj_lightui_level_complete_badge_PreCreate_0");
}

void kzl_Object_obj_lightui_menu_button_PreCreate_0(CInstance* self, CInstance* other) {
    WidgetEventToParent(self, other, "kzl_Object_obj_lightui_menu_button_PreCreate_0");
}

void kzl_Object_obj_lightui_panel_PreCreate_0(CInstance* self, CInstance* other) {
    WidgetEventToParent(self, other, "kzl_Object_obj_lightui_panel_PreCreate_0");
}

void kzl_Object_obj_lightui_panel_container_PreCreate_0(CInstance* self, CInstance* other) {
    WidgetEventToParent(self, other, "kzl_Object_obj_lightui_panel_container_PreCreate_0");
}

void kzl_Object_obj_lightui_radio_PreCreate_0(CInstance* self, CInstance* other) {
    WidgetEventToParent(self, other, "kzl_Object_obj_lightui_radio_PreCreate_0");
}

void kzl_Object_obj_lightui_scroll_box_PreCreate_0(CInstance* self, CInstance* other) {
    WidgetEventToParent(self, other, "kzl_Object_obj_lightui_scroll_box_PreCreate_0");
}

// Instances of this object come from lightui_add_child, which makes one for each widget put into a
// scroll box.
void kzl_Object_obj_lightui_scroll_box_dummy_PreCreate_0(CInstance* self, CInstance* other) {
    WidgetEventToParent(self, other, "kzl_Object_obj_lightui_scroll_box_dummy_PreCreate_0");
}

void kzl_Object_obj_lightui_slider_PreCreate_0(CInstance* self, CInstance* other) {
    WidgetEventToParent(self, other, "kzl_Object_obj_lightui_slider_PreCreate_0");
}

void kzl_Object_obj_lightui_toggle_PreCreate_0(CInstance* self, CInstance* other) {
    WidgetEventToParent(self, other, "kzl_Object_obj_lightui_toggle_PreCreate_0");
}

void kzl_Object_obj_lightui_window_PreCreate_0(CInstance* self, CInstance* other) {
    WidgetEventToParent(self, other, "kzl_Object_obj_lightui_window_PreCreate_0");
}
