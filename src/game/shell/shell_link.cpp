// The shell area's rows of the game's link: each compiled function beside the code record it answers.
#include "game/link_rows.h"

#include "game/shell/canvas_window.h"
#include "game/shell/colour_theme.h"
#include "game/shell/config_file.h"
#include "game/shell/cursor_quality_colours.h"
#include "game/shell/frame_rate_display.h"
#include "game/shell/game_log.h"
#include "game/shell/game_state.h"
#include "game/shell/global_structures.h"
#include "game/shell/level_access.h"
#include "game/shell/main_controller.h"
#include "game/shell/main_controller_alarms.h"
#include "game/shell/main_controller_begin_step.h"
#include "game/shell/main_controller_end_step.h"
#include "game/shell/main_controller_game_end.h"
#include "game/shell/main_controller_gamepad_events.h"
#include "game/shell/main_controller_overlay.h"
#include "game/shell/main_controller_step.h"
#include "game/shell/marker_objects.h"
#include "game/shell/menu_room_parent.h"
#include "game/shell/player_names.h"
#include "game/shell/player_settings.h"
#include "game/shell/text_tables.h"
#include "game/shell/universal_input.h"

// Hands the rows to the caller as a view and not as a copy. A new script or event in this area
// needs its header included above and its row added here, in the group of the header that declares
// it. The initialiser names the functions themselves, so a row whose function has been renamed or
// removed fails to compile instead of going unnoticed.
std::span<const CompiledFunction> ShellLink_Rows() {
    // The table is static because the returned span points into it; an ordinary local array would
    // be gone once the function returned. Being constexpr, it is built at compile time and does
    // not depend on the order in which other globals are initialised. The CodeRow entries give the
    // record's name as text beside the function, which lets AbstractMarker_Idle answer twelve
    // records: four events for each of the three abstract markers. The compiler cannot check the
    // spelling of those texts, so take care when changing them.
    static constexpr CompiledFunction kRows[] = {
        // Game log.
        SCRIPT_ROW(kzl_Script_DLog),
        SCRIPT_ROW(kzl_Script_ELog),
        SCRIPT_ROW(kzl_Script_GetFormattedLog),
        SCRIPT_ROW(kzl_Script_ILog),
        SCRIPT_ROW(kzl_Script_SaveLogOnFile),
        SCRIPT_ROW(kzl_Script_TLog),
        SCRIPT_ROW(kzl_Script_WLog),
        // Canvas, window and view dimensions.
        SCRIPT_ROW(kzl_Script_MainScaleCanvas),
        SCRIPT_ROW(kzl_Script_MainSetDimensionsRoom),
        SCRIPT_ROW(kzl_Script_MainSetDimensionsStage),
        SCRIPT_ROW(kzl_Script_MainSetDimensionsView),
        SCRIPT_ROW(kzl_Script_MainSetFullScreen),
        SCRIPT_ROW(kzl_Script_MainSetRoomCoordinates),
        SCRIPT_ROW(kzl_Script_MainSetRoomSpeed),
        // Cursor, quality and colour helpers.
        SCRIPT_ROW(kzl_Script_MainCreateCustomCursor),
        SCRIPT_ROW(kzl_Script_MainForegroundEnable),
        SCRIPT_ROW(kzl_Script_MainGetAlpha),
        SCRIPT_ROW(kzl_Script_MainGetBlendedColor),
        SCRIPT_ROW(kzl_Script_MainSetCustomCursor),
        SCRIPT_ROW(kzl_Script_MainSetQuality),
        // Universal input.
        SCRIPT_ROW(kzl_Script_MainSetGamepad),
        SCRIPT_ROW(kzl_Script_MainSetInput),
        SCRIPT_ROW(kzl_Script_MainSetKeyboard),
        SCRIPT_ROW(kzl_Script_MainSetUnivInput),
        // Player settings.
        SCRIPT_ROW(kzl_Script_IsAudioEnabled),
        SCRIPT_ROW(kzl_Script_MainSetAuraOption),
        SCRIPT_ROW(kzl_Script_MainSetDoruzuIndex),
        SCRIPT_ROW(kzl_Script_MainSetGameLevel),
        SCRIPT_ROW(kzl_Script_MainSetGameMode),
        SCRIPT_ROW(kzl_Script_MainSetGameSpeed),
        SCRIPT_ROW(kzl_Script_MainSetGameTrain),
        SCRIPT_ROW(kzl_Script_MainSetMusic),
        SCRIPT_ROW(kzl_Script_MainSetPlayerUnitType),
        SCRIPT_ROW(kzl_Script_MainSetSound),
        SCRIPT_ROW(kzl_Script_MainSetSoundFeedBack),
        SCRIPT_ROW(kzl_Script_SetLayerId),
        // Level access and high scores.
        SCRIPT_ROW(kzl_Script_MainGetGameLevelAccess),
        SCRIPT_ROW(kzl_Script_MainSetGameLevelAccess),
        SCRIPT_ROW(kzl_Script_MainSetHighScore),
        SCRIPT_ROW(kzl_Script_MainSetHighScore_OLD),
        // Text tables.
        SCRIPT_ROW(kzl_Script_MainCreateText),
        SCRIPT_ROW(kzl_Script_MainTextEnglish),
        // Player names.
        SCRIPT_ROW(kzl_Script_GetFormatUserName),
        SCRIPT_ROW(kzl_Script_MainSetUserName),
        // The configuration file.
        SCRIPT_ROW(kzl_Script_MainCfgApply),
        SCRIPT_ROW(kzl_Script_MainCfgClear),
        SCRIPT_ROW(kzl_Script_MainCfgDefaultHdr),
        SCRIPT_ROW(kzl_Script_MainCfgDefaultUser),
        SCRIPT_ROW(kzl_Script_MainCfgInit),
        SCRIPT_ROW(kzl_Script_MainCfgReadHdr),
        SCRIPT_ROW(kzl_Script_MainCfgReadUser),
        SCRIPT_ROW(kzl_Script_MainCfgReadUserSect),
        SCRIPT_ROW(kzl_Script_MainCfgUpdate),
        SCRIPT_ROW(kzl_Script_MainCfgWriteHdr),
        SCRIPT_ROW(kzl_Script_MainCfgWriteUser),
        SCRIPT_ROW(kzl_Script_MainCreateCfg),
        // The unit catalogue, the global structures and the player's animal.
        SCRIPT_ROW(kzl_Script_MainCreateEnums),
        SCRIPT_ROW(kzl_Script_MainCreateSound),
        SCRIPT_ROW(kzl_Script_MainCreateStructures),
        // The main controller's start-up, the game state and room start, and the menu screens' parent.
        SCRIPT_ROW(kzl_Script_DocDesign),
        SCRIPT_ROW(kzl_Script_DocPortNotes),
        SCRIPT_ROW(kzl_Script_macros),
        SCRIPT_ROW(kzl_Script_MainCreate),
        SCRIPT_ROW(kzl_Script_MainRoomStart),
        SCRIPT_ROW(kzl_Script_MainSetGState),
        CODE_ROW(kzl_Object_ObjMain_PreCreate_0),
        CODE_ROW(kzl_Object_ObjMain_Create_0),
        CODE_ROW(kzl_Object_ObjMain_Other_4),
        CODE_ROW(kzl_Object_ObjRoomParent_PreCreate_0),
        CODE_ROW(kzl_Object_ObjRoomParent_Create_0),
        CODE_ROW(kzl_Object_ObjRoomParent_Other_3),
        // The main controller's begin step, step and draw-end overlay.
        SCRIPT_ROW(kzl_Script_MainDrawEnd),
        SCRIPT_ROW(kzl_Script_MainStep),
        SCRIPT_ROW(kzl_Script_MainStepBegin),
        CODE_ROW(kzl_Object_ObjMain_Step_1),
        CODE_ROW(kzl_Object_ObjMain_Step_0),
        CODE_ROW(kzl_Object_ObjMain_Draw_73),
        // The board's markers: the abstract food-web markers, the player gate and the small portal.
        CODE_ROW(kzl_Object_ObjAbstractComp_PreCreate_0),
        CODE_ROW(kzl_Object_ObjAbstractComp_Create_0),
        CodeRow("kzl_Object_ObjAbstractComp_Step_1", AbstractMarker_Idle),
        CodeRow("kzl_Object_ObjAbstractComp_Step_0", AbstractMarker_Idle),
        CodeRow("kzl_Object_ObjAbstractComp_Step_2", AbstractMarker_Idle),
        CodeRow("kzl_Object_ObjAbstractComp_Draw_0", AbstractMarker_Idle),
        CODE_ROW(kzl_Object_ObjAbstractPred_PreCreate_0),
        CODE_ROW(kzl_Object_ObjAbstractPred_Create_0),
        CodeRow("kzl_Object_ObjAbstractPred_Step_1", AbstractMarker_Idle),
        CodeRow("kzl_Object_ObjAbstractPred_Step_0", AbstractMarker_Idle),
        CodeRow("kzl_Object_ObjAbstractPred_Step_2", AbstractMarker_Idle),
        CodeRow("kzl_Object_ObjAbstractPred_Draw_0", AbstractMarker_Idle),
        CODE_ROW(kzl_Object_ObjAbstractPrey_PreCreate_0),
        CODE_ROW(kzl_Object_ObjAbstractPrey_Create_0),
        CodeRow("kzl_Object_ObjAbstractPrey_Step_1", AbstractMarker_Idle),
        CodeRow("kzl_Object_ObjAbstractPrey_Step_0", AbstractMarker_Idle),
        CodeRow("kzl_Object_ObjAbstractPrey_Step_2", AbstractMarker_Idle),
        CodeRow("kzl_Object_ObjAbstractPrey_Draw_0", AbstractMarker_Idle),
        CODE_ROW(kzl_Object_ObjPlayerGate_PreCreate_0),
        CODE_ROW(kzl_Object_ObjPlayerGate_Create_0),
        CODE_ROW(kzl_Object_ObjPlayerGate_Destroy_0),
        CODE_ROW(kzl_Object_ObjSmallPortal_PreCreate_0),
        CODE_ROW(kzl_Object_ObjSmallPortal_Create_0),
        CODE_ROW(kzl_Object_ObjSmallPortal_Destroy_0),
        // The frame-rate display and the theme-colour file.
        CODE_ROW(kzl_Object_ObjFps_PreCreate_0),
        CODE_ROW(kzl_Object_ObjFps_Create_0),
        CODE_ROW(kzl_Object_ObjFps_Step_1),
        CODE_ROW(kzl_Object_ObjFps_Draw_0),
        CODE_ROW(kzl_Object_ObjFps_Draw_73),
        CODE_ROW(kzl_Object_ObjFps_Destroy_0),
        CODE_ROW(kzl_Object_ObjFps_Other_3),
        SCRIPT_ROW(kzl_Script_WriteCfgThemeColors),
        // The main controller's end-of-step check, game end, alarms and gamepad events.
        SCRIPT_ROW(kzl_Script_MainDestroy),
        SCRIPT_ROW(kzl_Script_MainSetStats),
        SCRIPT_ROW(kzl_Script_MainStepEndCheckGame),
        CODE_ROW(kzl_Object_ObjMain_Step_2),
        CODE_ROW(kzl_Object_ObjMain_Other_3),
        CODE_ROW(kzl_Object_ObjMain_Destroy_0),
        CODE_ROW(kzl_Object_ObjMain_Alarm_0),
        CODE_ROW(kzl_Object_ObjMain_Alarm_1),
        CODE_ROW(kzl_Object_ObjMain_Alarm_2),
        CODE_ROW(kzl_Object_ObjMain_Other_75),
    };
    // The array converts to a span that takes its length from the initialiser, so adding or
    // removing a row needs no count kept in step. The view is read-only and stays valid for the
    // life of the program.
    return kRows;
}
