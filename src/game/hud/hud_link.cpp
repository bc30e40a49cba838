// The hud area's rows of the game's link: each compiled function beside the code record it answers.
#include "game/link_rows.h"

#include "game/hud/diagnostics.h"
#include "game/hud/hud_stand_ins.h"
#include "game/hud/named_colours.h"
#include "game/hud/state_names.h"

std::span<const CompiledFunction> HudLink_Rows() {
    static constexpr CompiledFunction kRows[] = {
        // State and direction names.
        SCRIPT_ROW(kzl_Script_DirToStr),
        SCRIPT_ROW(kzl_Script_GameStateToStr),
        SCRIPT_ROW(kzl_Script_UStateToStr),
        // Frame-rate meter and diagnostics.
        SCRIPT_ROW(kzl_Script_DisplayFps),
        SCRIPT_ROW(kzl_Script_DoCheat),
        SCRIPT_ROW(kzl_Script_FlashDebugMessage),
        SCRIPT_ROW(kzl_Script_LogSpecError),
        // Named colours and colour adjustment.
        SCRIPT_ROW(kzl_Script_CreateNewColors),
        SCRIPT_ROW(kzl_Script_DrawSetColorExt),
        // Stand-ins until the scripts are written (hud_stand_ins.h).
        SCRIPT_ROW(kzl_Script_InventoryAddToken),
        SCRIPT_ROW(kzl_Script_InventoryConsumeToken),
        SCRIPT_ROW(kzl_Script_DrawHealthbarCircular),
        SCRIPT_ROW(kzl_Script_DrawSpriteOutline),
    };
    return kRows;
}
