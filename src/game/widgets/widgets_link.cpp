// The widgets area's rows of the game's link: each compiled function beside the code record it answers.
#include "game/link_rows.h"

#include "game/widgets/circular_timer.h"
#include "game/widgets/custom_cursor.h"
#include "game/widgets/dialog_box.h"
#include "game/widgets/easing_curves.h"
#include "game/widgets/icon_button.h"
#include "game/widgets/input_box.h"
#include "game/widgets/input_box_drawing.h"
#include "game/widgets/input_box_editing.h"
#include "game/widgets/interface_helpers.h"
#include "game/widgets/inventory_token.h"
#include "game/widgets/keyboard_keys.h"
#include "game/widgets/labels.h"
#include "game/widgets/level_button.h"
#include "game/widgets/menu_button.h"
#include "game/widgets/panel_container.h"
#include "game/widgets/panel_drawing.h"
#include "game/widgets/popup.h"
#include "game/widgets/scroll_box.h"
#include "game/widgets/slider.h"
#include "game/widgets/state_widgets.h"
#include "game/widgets/status_display.h"
#include "game/widgets/tagged_text_box.h"
#include "game/widgets/tagged_text_layout.h"
#include "game/widgets/text_box_backgrounds.h"
#include "game/widgets/text_positions.h"
#include "game/widgets/title_label.h"
#include "game/widgets/tooltip.h"
#include "game/widgets/virtual_joystick.h"
#include "game/widgets/widget_creation.h"
#include "game/widgets/widget_objects.h"
#include "game/widgets/widget_tree.h"
#include "game/widgets/window_widget.h"

std::span<const CompiledFunction> WidgetsLink_Rows() {
    static constexpr CompiledFunction kRows[] = {
        // Interface helpers and easing curves.
        SCRIPT_ROW(kzl_Script_adjust_view),
        SCRIPT_ROW(kzl_Script_dpi),
        SCRIPT_ROW(kzl_Script_ease_in),
        SCRIPT_ROW(kzl_Script_get_ease),
        SCRIPT_ROW(kzl_Script_in_bounds),
        SCRIPT_ROW(kzl_Script_in_rectangle),
        // The on-screen keyboard's keys.
        SCRIPT_ROW(kzl_Script_key_button),
        SCRIPT_ROW(kzl_Script_open_keyboard),
        // The tagged text box.
        SCRIPT_ROW(kzl_Script_ctb_add_text),
        SCRIPT_ROW(kzl_Script_ctb_parse_text),
        SCRIPT_ROW(kzl_Script_ctb_create),
        SCRIPT_ROW(kzl_Script_ctb_add_color),
        SCRIPT_ROW(kzl_Script_ctb_add_font),
        SCRIPT_ROW(kzl_Script_ctb_add_sound),
        SCRIPT_ROW(kzl_Script_ctb_add_command),
        SCRIPT_ROW(kzl_Script_ctb_set_key),
        SCRIPT_ROW(kzl_Script_ctb_set_padding),
        SCRIPT_ROW(kzl_Script_ctb_update),
        SCRIPT_ROW(kzl_Script_ctb_cmd_speed),
        SCRIPT_ROW(kzl_Script_ctb_cmd_sound),
        SCRIPT_ROW(kzl_Script_ctb_cmd_pause),
        SCRIPT_ROW(kzl_Script__ctb_build_word_list),
        SCRIPT_ROW(kzl_Script__ctb_word_to_message),
        SCRIPT_ROW(kzl_Script__ctb_create_tag),
        SCRIPT_ROW(kzl_Script__ctb_create_word),
        SCRIPT_ROW(kzl_Script_cbt_destroy),
        // The widget tree: its scripts, the creation scripts and each widget object's Pre-create.
        SCRIPT_ROW(kzl_Script_lightui_add_child),
        SCRIPT_ROW(kzl_Script_lightui_destroy_instances),
        SCRIPT_ROW(kzl_Script_lightui_object_hover),
        SCRIPT_ROW(kzl_Script_lightui_object_positioning),
        SCRIPT_ROW(kzl_Script_lightui_set_font_color),
        SCRIPT_ROW(kzl_Script_lightui_set_text),
        SCRIPT_ROW(kzl_Script_lightuiHighLight),
        SCRIPT_ROW(kzl_Script_lightui_create_checkbox),
        SCRIPT_ROW(kzl_Script_lightui_create_container),
        SCRIPT_ROW(kzl_Script_lightui_create_icon_button),
        SCRIPT_ROW(kzl_Script_lightui_create_label),
        SCRIPT_ROW(kzl_Script_lightui_create_label_right_align),
        SCRIPT_ROW(kzl_Script_lightui_create_level_button),
        SCRIPT_ROW(kzl_Script_lightui_create_level_complete_badge),
        SCRIPT_ROW(kzl_Script_lightui_create_menu_button),
        SCRIPT_ROW(kzl_Script_lightui_create_panel),
        SCRIPT_ROW(kzl_Script_lightui_create_panel_container),
        SCRIPT_ROW(kzl_Script_lightui_create_radio),
        SCRIPT_ROW(kzl_Script_lightui_create_scroll_box),
        SCRIPT_ROW(kzl_Script_lightui_create_slider),
        SCRIPT_ROW(kzl_Script_lightui_create_toggle),
        SCRIPT_ROW(kzl_Script_lightui_create_window),
        CODE_ROW(kzl_Object_obj_lightui_checkbox_PreCreate_0),
        CODE_ROW(kzl_Object_obj_lightui_container_PreCreate_0),
        CODE_ROW(kzl_Object_obj_lightui_icon_button_PreCreate_0),
        CODE_ROW(kzl_Object_obj_lightui_label_PreCreate_0),
        CODE_ROW(kzl_Object_obj_lightui_label_right_align_PreCreate_0),
        CODE_ROW(kzl_Object_obj_lightui_level_button_PreCreate_0),
        CODE_ROW(kzl_Object_obj_lightui_level_complete_badge_PreCreate_0),
        CODE_ROW(kzl_Object_obj_lightui_menu_button_PreCreate_0),
        CODE_ROW(kzl_Object_obj_lightui_panel_PreCreate_0),
        CODE_ROW(kzl_Object_obj_lightui_panel_container_PreCreate_0),
        CODE_ROW(kzl_Object_obj_lightui_radio_PreCreate_0),
        CODE_ROW(kzl_Object_obj_lightui_scroll_box_PreCreate_0),
        CODE_ROW(kzl_Object_obj_lightui_scroll_box_dummy_PreCreate_0),
        CODE_ROW(kzl_Object_obj_lightui_slider_PreCreate_0),
        CODE_ROW(kzl_Object_obj_lightui_toggle_PreCreate_0),
        CODE_ROW(kzl_Object_obj_lightui_window_PreCreate_0),
        // The on-screen joystick, the custom cursor, the status display and the circular timer.
        SCRIPT_ROW(kzl_Script_vstick_init),
        SCRIPT_ROW(kzl_Script_vstick_step),
        SCRIPT_ROW(kzl_Script_vstick_draw),
        SCRIPT_ROW(kzl_Script_vstick_reset),
        // The text box backgrounds and the dialog box.
        SCRIPT_ROW(kzl_Script_ctb_load_normal),
        SCRIPT_ROW(kzl_Script_ctb_load_slice9),
        SCRIPT_ROW(kzl_Script_ctb_load_subimage),
        CODE_ROW(kzl_Object_ObjDialog_PreCreate_0),
        CODE_ROW(kzl_Object_ObjDialog_Create_0),
        CODE_ROW(kzl_Object_ObjDialog_Step_0),
        CODE_ROW(kzl_Object_ObjDialog_Draw_0),
        CODE_ROW(kzl_Object_ObjDialog_Alarm_0),
        CODE_ROW(kzl_Object_ObjDialog_Destroy_0),
        CODE_ROW(kzl_Object_ObjDialog_Other_5),
        CODE_ROW(kzl_Object_ObjDialog_Other_3),
        // The panels, the repeated-sprite bars and the window.
        SCRIPT_ROW(kzl_Script_lightui_draw_sprite_repeat_x),
        SCRIPT_ROW(kzl_Script_lightui_draw_sprite_repeat_y),
        SCRIPT_ROW(kzl_Script_lightui_draw_window_panel),
        CODE_ROW(kzl_Object_obj_lightui_window_Create_0),
        CODE_ROW(kzl_Object_obj_lightui_window_Draw_0),
        // The tooltip, the popup and the title label.
        CODE_ROW(kzl_Object_ObjToolTip_PreCreate_0),
        CODE_ROW(kzl_Object_ObjToolTip_Create_0),
        CODE_ROW(kzl_Object_ObjToolTip_Step_1),
        CODE_ROW(kzl_Object_ObjToolTip_Draw_73),
        CODE_ROW(kzl_Object_ObjPopup_PreCreate_0),
        CODE_ROW(kzl_Object_ObjPopup_Create_0),
        CODE_ROW(kzl_Object_ObjPopup_Step_0),
        CODE_ROW(kzl_Object_ObjPopup_Draw_0),
        CODE_ROW(kzl_Object_ObjLabelTitle_PreCreate_0),
        CODE_ROW(kzl_Object_ObjLabelTitle_Create_0),
        CODE_ROW(kzl_Object_ObjLabelTitle_Draw_0),
        SCRIPT_ROW(kzl_Script_vstick_get_xaxis),
        SCRIPT_ROW(kzl_Script_vstick_get_yaxis),
        SCRIPT_ROW(kzl_Script_vstick_get_radius),
        SCRIPT_ROW(kzl_Script_vstick_get_x),
        SCRIPT_ROW(kzl_Script_vstick_get_y),
        SCRIPT_ROW(kzl_Script_vstick_get_active),
        SCRIPT_ROW(kzl_Script_vstick_check),
        SCRIPT_ROW(kzl_Script_vstick_get_direction),
        SCRIPT_ROW(kzl_Script_vstick_get_deviation),
        SCRIPT_ROW(kzl_Script_vstick_get_backsprite),
        SCRIPT_ROW(kzl_Script_vstick_get_frontsprite),
        SCRIPT_ROW(kzl_Script_vstick_check_pressed),
        SCRIPT_ROW(kzl_Script_vstick_check_released),
        SCRIPT_ROW(kzl_Script_vstick_set_active),
        SCRIPT_ROW(kzl_Script_vstick_set_radius),
        SCRIPT_ROW(kzl_Script_vstick_set_x),
        SCRIPT_ROW(kzl_Script_vstick_set_y),
        SCRIPT_ROW(kzl_Script_vstick_set_backsprite),
        SCRIPT_ROW(kzl_Script_vstick_set_frontsprite),
        CODE_ROW(kzl_Object_ObjCursorGui_PreCreate_0),
        CODE_ROW(kzl_Object_ObjCursorGui_Create_0),
        CODE_ROW(kzl_Object_ObjCursorGui_Draw_0),
        CODE_ROW(kzl_Object_ObjCursorGui_Draw_73),
        CODE_ROW(kzl_Object_ObjDisplayStatus_PreCreate_0),
        CODE_ROW(kzl_Object_ObjDisplayStatus_Create_0),
        CODE_ROW(kzl_Object_ObjDisplayStatus_Step_1),
        CODE_ROW(kzl_Object_ObjDisplayStatus_Step_0),
        CODE_ROW(kzl_Object_ObjDisplayStatus_Alarm_0),
        CODE_ROW(kzl_Object_ObjDisplayStatus_Destroy_0),
        CODE_ROW(kzl_Object_ObjDisplayStatus_Draw_73),
        CODE_ROW(kzl_Object_ObjCircularTimer_PreCreate_0),
        CODE_ROW(kzl_Object_ObjCircularTimer_Create_0),
        CODE_ROW(kzl_Object_ObjCircularTimer_Alarm_0),
        CODE_ROW(kzl_Object_ObjCircularTimer_Step_1),
        CODE_ROW(kzl_Object_ObjCircularTimer_Draw_0),
        // The input box: its interface, its drawing and the text positions it places the caret by; its Create is a
        // stand-in until its editing handlers are written.
        SCRIPT_ROW(kzl_Script_inputbox_create),
        SCRIPT_ROW(kzl_Script_inputbox_delete_selection),
        SCRIPT_ROW(kzl_Script_inputbox_get_font),
        SCRIPT_ROW(kzl_Script_inputbox_get_height),
        SCRIPT_ROW(kzl_Script_inputbox_get_margin_x),
        SCRIPT_ROW(kzl_Script_inputbox_get_margin_y),
        SCRIPT_ROW(kzl_Script_inputbox_get_selection),
        SCRIPT_ROW(kzl_Script_inputbox_get_stroke),
        SCRIPT_ROW(kzl_Script_inputbox_get_text),
        SCRIPT_ROW(kzl_Script_inputbox_get_width),
        SCRIPT_ROW(kzl_Script_inputbox_get_x),
        SCRIPT_ROW(kzl_Script_inputbox_get_y),
        SCRIPT_ROW(kzl_Script_inputbox_set_colours),
        SCRIPT_ROW(kzl_Script_inputbox_set_font),
        SCRIPT_ROW(kzl_Script_inputbox_set_margins),
        SCRIPT_ROW(kzl_Script_inputbox_set_position),
        SCRIPT_ROW(kzl_Script_inputbox_set_size),
        SCRIPT_ROW(kzl_Script_inputbox_set_stroke),
        SCRIPT_ROW(kzl_Script_inputbox_set_text),
        SCRIPT_ROW(kzl_Script_draw_rectangle_width),
        SCRIPT_ROW(kzl_Script_string_find_character_x),
        SCRIPT_ROW(kzl_Script_string_find_position_x),
        SCRIPT_ROW(kzl_Script_string_find_word_endpoints),
        CODE_ROW(kzl_Object_ObjInputBoxNoSurface_PreCreate_0),
        CODE_ROW(kzl_Object_ObjInputBoxNoSurface_Create_0),
        CODE_ROW(kzl_Object_ObjInputBoxNoSurface_Step_0),
        CODE_ROW(kzl_Object_ObjInputBoxNoSurface_Other_3),
        CODE_ROW(kzl_Object_ObjInputBoxNoSurface_CleanUp_0),
        CODE_ROW(kzl_Object_ObjInputBoxNoSurface_Draw_0),
        // The icon button, the menu button and the labels.
        CODE_ROW(kzl_Object_obj_lightui_icon_button_Create_0),
        CODE_ROW(kzl_Object_obj_lightui_icon_button_Step_0),
        CODE_ROW(kzl_Object_obj_lightui_icon_button_Alarm_0),
        CODE_ROW(kzl_Object_obj_lightui_icon_button_Draw_0),
        CODE_ROW(kzl_Object_obj_lightui_icon_button_Draw_73),
        CODE_ROW(kzl_Object_obj_lightui_menu_button_Create_0),
        CODE_ROW(kzl_Object_obj_lightui_menu_button_Step_0),
        CODE_ROW(kzl_Object_obj_lightui_menu_button_Alarm_0),
        CODE_ROW(kzl_Object_obj_lightui_menu_button_Draw_0),
        CODE_ROW(kzl_Object_obj_lightui_menu_button_Draw_73),
        CODE_ROW(kzl_Object_obj_lightui_label_Create_0),
        CODE_ROW(kzl_Object_obj_lightui_label_Step_0),
        CODE_ROW(kzl_Object_obj_lightui_label_Draw_0),
        CODE_ROW(kzl_Object_obj_lightui_label_right_align_Create_0),
        CODE_ROW(kzl_Object_obj_lightui_label_right_align_Step_0),
        CODE_ROW(kzl_Object_obj_lightui_label_right_align_Draw_0),
        // The check box, the radio, the toggle and the slider.
        CODE_ROW(kzl_Object_obj_lightui_checkbox_Create_0),
        CODE_ROW(kzl_Object_obj_lightui_checkbox_Step_0),
        CODE_ROW(kzl_Object_obj_lightui_checkbox_Draw_0),
        CODE_ROW(kzl_Object_obj_lightui_radio_Create_0),
        CODE_ROW(kzl_Object_obj_lightui_radio_Step_0),
        CODE_ROW(kzl_Object_obj_lightui_radio_Alarm_0),
        CODE_ROW(kzl_Object_obj_lightui_radio_Draw_0),
        CODE_ROW(kzl_Object_obj_lightui_toggle_Create_0),
        CODE_ROW(kzl_Object_obj_lightui_toggle_Step_0),
        CODE_ROW(kzl_Object_obj_lightui_toggle_Alarm_0),
        CODE_ROW(kzl_Object_obj_lightui_toggle_Draw_0),
        CODE_ROW(kzl_Object_obj_lightui_slider_Create_0),
        CODE_ROW(kzl_Object_obj_lightui_slider_Step_0),
        CODE_ROW(kzl_Object_obj_lightui_slider_Draw_0),
        // The level tile and badge, the container, the panel container and its pages.
        CODE_ROW(kzl_Object_obj_lightui_level_button_Create_0),
        CODE_ROW(kzl_Object_obj_lightui_level_button_Step_0),
        CODE_ROW(kzl_Object_obj_lightui_level_button_Draw_0),
        CODE_ROW(kzl_Object_obj_lightui_level_complete_badge_Create_0),
        CODE_ROW(kzl_Object_obj_lightui_level_complete_badge_Step_0),
        CODE_ROW(kzl_Object_obj_lightui_level_complete_badge_Draw_0),
        CODE_ROW(kzl_Object_obj_lightui_container_Create_0),
        CODE_ROW(kzl_Object_obj_lightui_container_Step_0),
        CODE_ROW(kzl_Object_obj_lightui_container_Draw_0),
        CODE_ROW(kzl_Object_obj_lightui_panel_container_Create_0),
        CODE_ROW(kzl_Object_obj_lightui_panel_container_Step_0),
        CODE_ROW(kzl_Object_obj_lightui_panel_container_Mouse_53),
        CODE_ROW(kzl_Object_obj_lightui_panel_container_Mouse_56),
        CODE_ROW(kzl_Object_obj_lightui_panel_container_Draw_0),
        CODE_ROW(kzl_Object_obj_lightui_panel_Create_0),
        CODE_ROW(kzl_Object_obj_lightui_panel_Step_0),
        // The scroll box and the wrappers of its widgets.
        CODE_ROW(kzl_Object_obj_lightui_scroll_box_Create_0),
        CODE_ROW(kzl_Object_obj_lightui_scroll_box_Step_0),
        CODE_ROW(kzl_Object_obj_lightui_scroll_box_Draw_0),
        CODE_ROW(kzl_Object_obj_lightui_scroll_box_Mouse_60),
        CODE_ROW(kzl_Object_obj_lightui_scroll_box_Mouse_61),
        CODE_ROW(kzl_Object_obj_lightui_scroll_box_KeyRelease_38),
        CODE_ROW(kzl_Object_obj_lightui_scroll_box_KeyRelease_40),
        CODE_ROW(kzl_Object_obj_lightui_scroll_box_dummy_Create_0),
        CODE_ROW(kzl_Object_obj_lightui_scroll_box_dummy_Step_0),
        // The inventory token.
        CODE_ROW(kzl_Object_ObjInvToken_PreCreate_0),
        CODE_ROW(kzl_Object_ObjInvToken_Create_0),
        CODE_ROW(kzl_Object_ObjInvToken_Destroy_0),
        CODE_ROW(kzl_Object_ObjInvToken_Alarm_0),
        CODE_ROW(kzl_Object_ObjInvToken_Alarm_1),
        CODE_ROW(kzl_Object_ObjInvToken_Alarm_2),
        CODE_ROW(kzl_Object_ObjInvToken_Step_0),
        CODE_ROW(kzl_Object_ObjInvToken_Mouse_10),
        CODE_ROW(kzl_Object_ObjInvToken_Mouse_11),
        CODE_ROW(kzl_Object_ObjInvToken_Draw_0),
    };
    return kRows;
}
