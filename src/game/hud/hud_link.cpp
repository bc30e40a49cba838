// The hud area's rows of the game's link: each compiled function beside the code record it answers.
#include "game/link_rows.h"

#include "game/hud/debug_grid_displays.h"
#include "game/hud/debug_prints.h"
#include "game/hud/diagnostics.h"
#include "game/hud/food_web_button.h"
#include "game/hud/food_web_menu.h"
#include "game/hud/hud_button_base.h"
#include "game/hud/inventory_tokens.h"
#include "game/hud/minimaps.h"
#include "game/hud/named_colours.h"
#include "game/hud/pause_button.h"
#include "game/hud/shape_drawing.h"
#include "game/hud/sprite_text_drawing.h"
#include "game/hud/state_names.h"
#include "game/hud/vitals_display.h"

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
        // The drawing helpers.
        SCRIPT_ROW(kzl_Script_DrawHealthbarCircular),
        SCRIPT_ROW(kzl_Script_DrawPie),
        SCRIPT_ROW(kzl_Script_DrawLineDashed),
        SCRIPT_ROW(kzl_Script_DrawArcProgress),
        SCRIPT_ROW(kzl_Script_DrawDashedLine),
        SCRIPT_ROW(kzl_Script_DrawSpriteOutline),
        SCRIPT_ROW(kzl_Script_DrawTextShadow),
        SCRIPT_ROW(kzl_Script_ShowTooltip),
        SCRIPT_ROW(kzl_Script_DrawSpriteClipExt),
        // The debug dumps and grid displays.
        SCRIPT_ROW(kzl_Script_array_print),
        SCRIPT_ROW(kzl_Script_ds_list_print),
        SCRIPT_ROW(kzl_Script_ds_map_print),
        SCRIPT_ROW(kzl_Script_ds_grid_print),
        SCRIPT_ROW(kzl_Script_scr_string_pad_right),
        SCRIPT_ROW(kzl_Script_scr_string_trim_right),
        SCRIPT_ROW(kzl_Script_DisplayGrid),
        SCRIPT_ROW(kzl_Script_DisplayBlockGrid),
        SCRIPT_ROW(kzl_Script_DisplayWeightGrid),
        SCRIPT_ROW(kzl_Script_DisplayDebugWeightGrid),
        // The player's vitals display and the inventory tokens.
        SCRIPT_ROW(kzl_Script_DisplayPlayerHPs),
        SCRIPT_ROW(kzl_Script_DrawHPTicks),
        SCRIPT_ROW(kzl_Script_DisplayPlayerNest),
        SCRIPT_ROW(kzl_Script_InventoryAddToken),
        SCRIPT_ROW(kzl_Script_InventoryConsumeToken),
        // The minimaps and the grid plot.
        SCRIPT_ROW(kzl_Script_DisplayRoomMiniMap),
        SCRIPT_ROW(kzl_Script_DisplayDebugMiniMap),
        SCRIPT_ROW(kzl_Script_PlotGrid),
        // The food-web menu.
        SCRIPT_ROW(kzl_Script_DisplayFoodWebMenu),
        SCRIPT_ROW(kzl_Script_DisplayFoodCobweb),
        SCRIPT_ROW(kzl_Script_DisplayFoodWebUnit),
        // The base of the on-screen buttons.
        CODE_ROW(kzl_Object_ObjButtonParent_PreCreate_0),
        CODE_ROW(kzl_Object_ObjButtonParent_Create_0),
        CODE_ROW(kzl_Object_ObjButtonParent_Alarm_0),
        CODE_ROW(kzl_Object_ObjButtonParent_Step_0),
        CODE_ROW(kzl_Object_ObjButtonParent_Other_3),
        // The pause and food-web buttons of the game room.
        CODE_ROW(kzl_Object_ObjButtonPause_PreCreate_0),
        CODE_ROW(kzl_Object_ObjButtonPause_Create_0),
        CODE_ROW(kzl_Object_ObjButtonPause_Step_0),
        CODE_ROW(kzl_Object_ObjButtonPause_Draw_0),
        CODE_ROW(kzl_Object_ObjButtonFoodWeb_PreCreate_0),
        CODE_ROW(kzl_Object_ObjButtonFoodWeb_Create_0),
        CodeRow("kzl_Object_ObjButtonFoodWeb_Alarm_0", kzl_Object_ObjButtonParent_Alarm_0),
        CODE_ROW(kzl_Object_ObjButtonFoodWeb_Step_0),
        CODE_ROW(kzl_Object_ObjButtonFoodWeb_Draw_0),
    };
    return kRows;
}
