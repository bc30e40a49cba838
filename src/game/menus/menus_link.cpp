// The menus area's rows of the game's link: each compiled function beside the code record it answers.
#include "game/link_rows.h"

#include "game/menus/confirm_screens.h"
#include "game/menus/food_web_screen.h"
#include "game/menus/game_menu_callbacks.h"
#include "game/menus/help_screen.h"
#include "game/menus/input_mode_buttons.h"
#include "game/menus/keyboard_player_screen.h"
#include "game/menus/level_outcome_screens.h"
#include "game/menus/level_screen.h"
#include "game/menus/loading_screen.h"
#include "game/menus/main_menu_events.h"
#include "game/menus/main_menu_screen.h"
#include "game/menus/option_callbacks.h"
#include "game/menus/options_screen.h"
#include "game/menus/pause_menu.h"
#include "game/menus/play_button.h"
#include "game/menus/player_list_callbacks.h"
#include "game/menus/room_navigation.h"
#include "game/menus/scores_screen.h"
#include "game/menus/start_screen.h"
#include "game/menus/title_screen.h"
#include "game/menus/touch_player_screen.h"
#include "game/menus/web_links.h"

// Hands out the table as a view, not a copy: the span holds only a pointer and a length, and every
// call refers to the same array. The table is built from constants, so it needs no set-up call
// before this one and can be read even while other static objects are still being initialised.
// CompiledFunction is const in the span's type, so a caller can read the rows but can't alter, add
// or remove one through it. Taking the span by value is cheap, and the caller has nothing to free.
std::span<const CompiledFunction> MenusLink_Rows() {
    // Static storage is what keeps the returned span valid: as a plain local, the array would end
    // with the call and leave the span pointing at dead memory. Being constexpr, each row must be
    // a constant expression, so a value worked out at run time can't go in here. The bound is left
    // open and counted from the rows, so adding or removing a line needs no other edit. Functions
    // named kzl_Script_ take SCRIPT_ROW and the object events, named kzl_Object_, take CODE_ROW; a
    // new row should keep to that split. Nothing in an array rejects a repeated entry, so list
    // each function once.
    static constexpr CompiledFunction kRows[] = {
        // Screen navigation (room_navigation.h).
        SCRIPT_ROW(kzl_Script_RoomGoto),
        SCRIPT_ROW(kzl_Script_MainMenuGotoUsers),
        SCRIPT_ROW(kzl_Script_RoomOptionsButtonCallback),
        SCRIPT_ROW(kzl_Script_RoomConfirmButtonCallback),
        SCRIPT_ROW(kzl_Script_RoomLevelButtonCallback),
        // The players screen's list (player_list_callbacks.h).
        SCRIPT_ROW(kzl_Script_RoomNameDeleteConfirmCallback),
        SCRIPT_ROW(kzl_Script_RoomNameDeleteCallback),
        SCRIPT_ROW(kzl_Script_RoomUsersButtonCallback),
        // Web links (web_links.h).
        SCRIPT_ROW(kzl_Script_RoomUrlLinksButtonCallback),
        SCRIPT_ROW(kzl_Script_CreateSocialMediaButtons),
        // Options (option_callbacks.h).
        SCRIPT_ROW(kzl_Script_RoomOptionsCallback),
        SCRIPT_ROW(kzl_Script_RoomOptionsToggleCallback),
        SCRIPT_ROW(kzl_Script_RoomOptionsPlayerUnitSelectionCallback),
        SCRIPT_ROW(kzl_Script_RoomOptionsModeRadioButtonCallback),
        // Closing the in-game menus (game_menu_callbacks.h).
        SCRIPT_ROW(kzl_Script_RoomGameMenuButtonCallback),
        SCRIPT_ROW(kzl_Script_RoomFoodWebButtonCallback),
        // The start screen (start_screen.h).
        CODE_ROW(kzl_Object_ObjRoomStart_PreCreate_0),
        CODE_ROW(kzl_Object_ObjRoomStart_Create_0),
        CODE_ROW(kzl_Object_ObjRoomStart_Destroy_0),
        CODE_ROW(kzl_Object_ObjRoomStart_Step_1),
        CODE_ROW(kzl_Object_ObjRoomStart_Step_0),
        CODE_ROW(kzl_Object_ObjRoomStart_Draw_0),
        // The title screen (title_screen.h).
        CODE_ROW(kzl_Object_ObjRoomTitle_PreCreate_0),
        CODE_ROW(kzl_Object_ObjRoomTitle_Create_0),
        CODE_ROW(kzl_Object_ObjRoomTitle_Destroy_0),
        CODE_ROW(kzl_Object_ObjRoomTitle_Alarm_0),
        CODE_ROW(kzl_Object_ObjRoomTitle_Step_0),
        CODE_ROW(kzl_Object_ObjRoomTitle_Draw_0),
        // The confirmation screens (confirm_screens.h).
        CODE_ROW(kzl_Object_ObjRoomConfirmDelete_PreCreate_0),
        CODE_ROW(kzl_Object_ObjRoomConfirmDelete_Create_0),
        CODE_ROW(kzl_Object_ObjRoomConfirmDelete_Step_0),
        CODE_ROW(kzl_Object_ObjRoomConfirmExit_PreCreate_0),
        CODE_ROW(kzl_Object_ObjRoomConfirmExit_Create_0),
        CODE_ROW(kzl_Object_ObjRoomConfirmExit_Step_0),
        // The help screen (help_screen.h).
        CODE_ROW(kzl_Object_ObjRoomHelp_PreCreate_0),
        CODE_ROW(kzl_Object_ObjRoomHelp_Create_0),
        CODE_ROW(kzl_Object_ObjRoomHelp_Step_0),
        // The level-selection screen (level_screen.h).
        CODE_ROW(kzl_Object_ObjRoomLevels_PreCreate_0),
        CODE_ROW(kzl_Object_ObjRoomLevels_Create_0),
        CODE_ROW(kzl_Object_ObjRoomLevels_Step_0),
        // The options screen (options_screen.h).
        CODE_ROW(kzl_Object_ObjRoomOptions_PreCreate_0),
        CODE_ROW(kzl_Object_ObjRoomOptions_Create_0),
        CODE_ROW(kzl_Object_ObjRoomOptions_Step_0),
        // The high-score screen (scores_screen.h).
        CODE_ROW(kzl_Object_ObjRoomScores_PreCreate_0),
        CODE_ROW(kzl_Object_ObjRoomScores_Create_0),
        CODE_ROW(kzl_Object_ObjRoomScores_Step_0),
        // The main menu (main_menu_screen.h, main_menu_events.h).
        CODE_ROW(kzl_Object_ObjRoomMainMenu_PreCreate_0),
        CODE_ROW(kzl_Object_ObjRoomMainMenu_Create_0),
        CODE_ROW(kzl_Object_ObjRoomMainMenu_Other_4),
        CODE_ROW(kzl_Object_ObjRoomMainMenu_Step_0),
        CODE_ROW(kzl_Object_ObjRoomMainMenu_Other_5),
        CODE_ROW(kzl_Object_ObjRoomMainMenu_Destroy_0),
        // The level outcome screens (level_outcome_screens.h).
        CODE_ROW(kzl_Object_ObjRoomLost_PreCreate_0),
        CODE_ROW(kzl_Object_ObjRoomLost_Create_0),
        CODE_ROW(kzl_Object_ObjRoomLost_Alarm_0),
        CODE_ROW(kzl_Object_ObjRoomLost_Step_0),
        CODE_ROW(kzl_Object_ObjRoomLost_Draw_0),
        CODE_ROW(kzl_Object_ObjRoomNextLevel_PreCreate_0),
        CODE_ROW(kzl_Object_ObjRoomNextLevel_Create_0),
        CODE_ROW(kzl_Object_ObjRoomNextLevel_Alarm_0),
        CODE_ROW(kzl_Object_ObjRoomNextLevel_Step_0),
        CODE_ROW(kzl_Object_ObjRoomNextLevel_Draw_0),
        CODE_ROW(kzl_Object_ObjRoomWon_PreCreate_0),
        CODE_ROW(kzl_Object_ObjRoomWon_Create_0),
        CODE_ROW(kzl_Object_ObjRoomWon_Alarm_0),
        CODE_ROW(kzl_Object_ObjRoomWon_Step_0),
        CODE_ROW(kzl_Object_ObjRoomWon_Draw_0),
        // The player screen for a physical keyboard (keyboard_player_screen.h).
        CODE_ROW(kzl_Object_ObjRoomUsersKb_PreCreate_0),
        CODE_ROW(kzl_Object_ObjRoomUsersKb_Create_0),
        CODE_ROW(kzl_Object_ObjRoomUsersKb_Step_0),
        CODE_ROW(kzl_Object_ObjRoomUsersKb_KeyPress_13),
        CODE_ROW(kzl_Object_ObjRoomUsersKb_KeyRelease_27),
        CODE_ROW(kzl_Object_ObjRoomUsersKb_Other_5),
        CODE_ROW(kzl_Object_ObjRoomUsersKb_Destroy_0),
        // The player screen with the on-screen keyboard (touch_player_screen.h).
        CODE_ROW(kzl_Object_ObjRoomUsersVkb_PreCreate_0),
        CODE_ROW(kzl_Object_ObjRoomUsersVkb_Create_0),
        CODE_ROW(kzl_Object_ObjRoomUsersVkb_Other_4),
        CODE_ROW(kzl_Object_ObjRoomUsersVkb_Step_0),
        CODE_ROW(kzl_Object_ObjRoomUsersVkb_Alarm_0),
        CODE_ROW(kzl_Object_ObjRoomUsersVkb_Alarm_1),
        CODE_ROW(kzl_Object_ObjRoomUsersVkb_Draw_0),
        CODE_ROW(kzl_Object_ObjRoomUsersVkb_Other_5),
        CODE_ROW(kzl_Object_ObjRoomUsersVkb_Destroy_0),
        // The food-web screen (food_web_screen.h).
        CODE_ROW(kzl_Object_ObjRoomFoodWeb_PreCreate_0),
        CODE_ROW(kzl_Object_ObjRoomFoodWeb_Create_0),
        CODE_ROW(kzl_Object_ObjRoomFoodWeb_Destroy_0),
        CODE_ROW(kzl_Object_ObjRoomFoodWeb_Draw_73),
        // The loading controller (loading_screen.h).
        CODE_ROW(kzl_Object_ObjRoomLoad_PreCreate_0),
        CODE_ROW(kzl_Object_ObjRoomLoad_Create_0),
        CODE_ROW(kzl_Object_ObjRoomLoad_Step_0),
        CODE_ROW(kzl_Object_ObjRoomLoad_Draw_0),
        // The pause menu over a level (pause_menu.h).
        CODE_ROW(kzl_Object_ObjRoomPopupGameMenu_PreCreate_0),
        CODE_ROW(kzl_Object_ObjRoomPopupGameMenu_Create_0),
        CODE_ROW(kzl_Object_ObjRoomPopupGameMenu_Destroy_0),
        // The main menu's play button (play_button.h).
        CODE_ROW(kzl_Object_ObjBButton_PreCreate_0),
        CODE_ROW(kzl_Object_ObjBButton_Create_0),
        CODE_ROW(kzl_Object_ObjBButton_Step_0),
        CODE_ROW(kzl_Object_ObjBButton_Draw_0),
        // The input-mode buttons (input_mode_buttons.h).
        CODE_ROW(kzl_Object_ObjButtonKb_PreCreate_0),
        CODE_ROW(kzl_Object_ObjButtonKb_Create_0),
        CODE_ROW(kzl_Object_ObjButtonKb_Step_0),
        CODE_ROW(kzl_Object_ObjButtonKb_Draw_0),
        CODE_ROW(kzl_Object_ObjButtonTouchScreen_PreCreate_0),
        CODE_ROW(kzl_Object_ObjButtonTouchScreen_Create_0),
        CODE_ROW(kzl_Object_ObjButtonTouchScreen_Step_0),
        CODE_ROW(kzl_Object_ObjButtonTouchScreen_Draw_0),
        CODE_ROW(kzl_Object_ObjButtonExitVkb_PreCreate_0),
        CODE_ROW(kzl_Object_ObjButtonExitVkb_Create_0),
        CODE_ROW(kzl_Object_ObjButtonExitVkb_Step_0),
        CODE_ROW(kzl_Object_ObjButtonExitVkb_Draw_0),
        CODE_ROW(kzl_Object_ObjInputToggle_PreCreate_0),
        CODE_ROW(kzl_Object_ObjInputToggle_Create_0),
        CODE_ROW(kzl_Object_ObjInputToggle_Alarm_0),
        CODE_ROW(kzl_Object_ObjInputToggle_Step_0),
        CODE_ROW(kzl_Object_ObjInputToggle_Draw_0),
    };
    // The array converts to a span whose length is taken from the array's type, so the row count
    // never has to be written by hand: if one more CODE_ROW line is added above, the span returned
    // here is one longer. This works only while kRows is still an array at this point; passed on
    // as a bare pointer, it would lose its length and the count would have to be supplied
    // separately. Rows come out in the order they are written.
    return kRows;
}
