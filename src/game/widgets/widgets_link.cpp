// The widgets area's rows of the game's link: each compiled function beside the code record it answers.
#include "game/link_rows.h"

#include "game/widgets/easing_curves.h"
#include "game/widgets/interface_helpers.h"
#include "game/widgets/keyboard_keys.h"
#include "game/widgets/tagged_text_box.h"
#include "game/widgets/tagged_text_layout.h"
#include "game/widgets/widgets_stand_ins.h"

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
        SCRIPT_ROW(kzl_Script_cbt_destroy),
        // Stand-ins until the scripts are written (widgets_stand_ins.h).
        SCRIPT_ROW(kzl_Script_vstick_init),
        SCRIPT_ROW(kzl_Script_vstick_step),
        SCRIPT_ROW(kzl_Script_vstick_reset),
    };
    return kRows;
}
