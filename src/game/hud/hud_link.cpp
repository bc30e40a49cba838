// The hud area's rows of the game's link: each compiled function beside the code record it answers.
#include "game/link_rows.h"

#include "game/hud/hud_stand_ins.h"
#include "game/hud/shape_drawing.h"
#include "game/hud/sprite_text_drawing.h"

std::span<const CompiledFunction> HudLink_Rows() {
    static constexpr CompiledFunction kRows[] = {
        SCRIPT_ROW(kzl_Script_DrawHealthbarCircular),
        SCRIPT_ROW(kzl_Script_DrawPie),
        SCRIPT_ROW(kzl_Script_DrawLineDashed),
        SCRIPT_ROW(kzl_Script_DrawArcProgress),
        SCRIPT_ROW(kzl_Script_DrawDashedLine),
        SCRIPT_ROW(kzl_Script_DrawSpriteOutline),
        SCRIPT_ROW(kzl_Script_DrawTextShadow),
        SCRIPT_ROW(kzl_Script_ShowTooltip),
        SCRIPT_ROW(kzl_Script_DrawSpriteClipExt),
        // Stand-ins until the scripts are written (hud_stand_ins.h).
        SCRIPT_ROW(kzl_Script_UStateToStr),
        SCRIPT_ROW(kzl_Script_InventoryAddToken),
        SCRIPT_ROW(kzl_Script_GameStateToStr),
        SCRIPT_ROW(kzl_Script_InventoryConsumeToken),
        SCRIPT_ROW(kzl_Script_DisplayFps),
        SCRIPT_ROW(kzl_Script_DrawSetColorExt),
    };
    return kRows;
}
