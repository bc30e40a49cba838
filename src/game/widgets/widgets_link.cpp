// The widgets area's rows of the game's link: each compiled function beside the code record it answers.
#include "game/link_rows.h"

#include "game/widgets/widgets_stand_ins.h"

std::span<const CompiledFunction> WidgetsLink_Rows() {
    static constexpr CompiledFunction kRows[] = {
        // Stand-ins until the scripts are written (widgets_stand_ins.h).
        SCRIPT_ROW(kzl_Script_vstick_init),
        SCRIPT_ROW(kzl_Script_vstick_step),
        SCRIPT_ROW(kzl_Script_vstick_reset),
    };
    return kRows;
}
