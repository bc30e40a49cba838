// The menus area's rows of the game's link: each compiled function beside the code record it answers.
#include "game/link_rows.h"

#include "game/menus/menus_stand_ins.h"

std::span<const CompiledFunction> MenusLink_Rows() {
    static constexpr CompiledFunction kRows[] = {
        // Stand-ins until the scripts are written (menus_stand_ins.h).
        SCRIPT_ROW(kzl_Script_RoomGoto),
    };
    return kRows;
}
