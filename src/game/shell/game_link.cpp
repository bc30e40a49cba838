// The compiled game code's link record: the table of compiled functions in code-record order, the variable names
// and built-in slots the code uses, and the head of the script trace. The game's code joins the list below as it
// is written, by game area; the table takes the data file's code-list order from the assets manifest
// (code_list.h), with a do-nothing function for every record whose code is not written yet.
#include <array>
#include <span>
#include <vector>

#include "core/code_link.h"
#include "core/game_code.h"
#include "core/script_trace.h"
#include "game/shell/canvas_window.h"
#include "game/shell/code_list.h"
#include "game/shell/colour_theme.h"
#include "game/shell/config_file.h"
#include "game/shell/frame_rate_display.h"
#include "game/shell/cursor_quality_colours.h"
#include "game/game_variables.h"
#include "game/legacy/compatibility_backgrounds.h"
#include "game/legacy/legacy_backgrounds.h"
#include "game/legacy/legacy_gpu_sound.h"
#include "game/legacy/legacy_startup.h"
#include "game/legacy/legacy_tiles.h"
#include "game/legacy/legacy_views.h"
#include "game/legacy/object_depths.h"
#include "game/pathfinding/node_graph.h"
#include "game/pathfinding/node_graph_drawing.h"
#include "game/pathfinding/maze_generation.h"
#include "game/pathfinding/node_graph_search.h"
#include "game/pathfinding/grid_occupancy.h"
#include "game/pathfinding/path_finder_demo.h"
#include "game/pathfinding/path_finder_grid.h"
#include "game/pathfinding/path_finder_neighbours.h"
#include "game/pathfinding/path_finder_results.h"
#include "game/pathfinding/path_finder_searches.h"
#include "game/pathfinding/path_finder_weighted_search.h"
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
#include "game/species/reserve_block.h"
#include "game/storage/code_lists.h"
#include "game/storage/json_minify.h"
#include "game/storage/map_iterator.h"
#include "game/storage/protected_ini.h"
#include "game/storage/protected_save.h"
#include "game/storage/rc4.h"
#include "game/storage/string_split.h"
#include "game/storage/strjoin.h"
#include "game/stand_ins.h"
#include "game/units/behaviour_programme.h"
#include "game/units/board_view.h"
#include "game/units/board_queries.h"
#include "game/units/food_web.h"
#include "game/units/move_targets.h"
#include "game/units/npc_forced_pause.h"
#include "game/units/npc_path_step.h"
#include "game/units/npc_state_machine.h"
#include "game/units/player_score.h"
#include "game/units/player_animal.h"
#include "game/units/player_auto_move.h"
#include "game/units/player_control.h"
#include "game/units/player_path_step.h"
#include "game/units/player_state_machine.h"
#include "game/units/powerup_triggers.h"
#include "game/units/predator_prey_signals.h"
#include "game/units/random_move_targets.h"
#include "game/units/species_record.h"
#include "game/units/state_executors.h"
#include "game/units/unit_catalogue.h"
#include "game/units/unit_nests.h"
#include "game/units/unit_collision.h"
#include "game/units/unit_parent_events.h"
#include "game/units/unit_animation.h"
#include "game/units/unit_begin_step.h"
#include "game/units/unit_creation.h"
#include "game/units/unit_debug_display.h"
#include "game/units/unit_draw.h"
#include "game/units/health_displays.h"
#include "game/units/unit_predicates.h"
#include "game/units/unit_processes.h"
#include "game/units/unit_resurrection.h"
#include "game/units/unit_state_machine.h"
#include "game/units/unit_stats.h"
#include "game/units/unit_step_cycle.h"
#include "game/units/unit_tree.h"
#include "game/units/unit_vocalisation.h"
#include "game/units/vitals.h"
#include "game/units/weighted_grid.h"
#include "game/units/weighted_move.h"
#include "game/utility/csv_tables.h"
#include "game/utility/drawing_helpers.h"
#include "game/utility/ds_helpers.h"
#include "game/utility/grid_geometry.h"
#include "game/utility/instance_helpers.h"
#include "game/utility/logic_helpers.h"
#include "game/utility/placeholders.h"
#include "game/utility/pointer_input.h"
#include "game/utility/random_helpers.h"
#include "game/utility/sound_channels.h"
#include "game/utility/text_helpers.h"
#include "game/utility/time_helpers.h"
#include "game/utility/value_map.h"
#include "game/utility/view_geometry.h"

namespace {

constexpr CompiledFunction Code(const char* name, CompiledEvent code) { return {name, code, nullptr}; }
constexpr CompiledFunction Script(const char* name, CompiledScript script) { return {name, nullptr, script}; }

constexpr std::array kCompiledFunctions = {
    // Global scripts.
    Code("kzl_GlobalScript_0", kzl_GlobalScript_0),
    Code("kzl_GlobalScript_1", kzl_GlobalScript_1),
    Code("kzl_GlobalScript_2", kzl_GlobalScript_2),
    // Logic and arithmetic helpers.
    Script("kzl_Script_GetAngleBetween2Points", kzl_Script_GetAngleBetween2Points),
    Script("kzl_Script_GetLineFunctionY", kzl_Script_GetLineFunctionY),
    Script("kzl_Script_GetMod", kzl_Script_GetMod),
    Script("kzl_Script_GetPieceLinearY", kzl_Script_GetPieceLinearY),
    Script("kzl_Script_GetVectorFromAngle", kzl_Script_GetVectorFromAngle),
    Script("kzl_Script_Iff", kzl_Script_Iff),
    Script("kzl_Script_IsDecimal", kzl_Script_IsDecimal),
    Script("kzl_Script_IsEven", kzl_Script_IsEven),
    Script("kzl_Script_IsOdd", kzl_Script_IsOdd),
    Script("kzl_Script_IsWithinRange", kzl_Script_IsWithinRange),
    Script("kzl_Script_smooth_direction", kzl_Script_smooth_direction),
    Script("kzl_Script_WrapAround", kzl_Script_WrapAround),
    // Time and alarm helpers.
    Script("kzl_Script_AlarmExpired", kzl_Script_AlarmExpired),
    Script("kzl_Script_AlarmRestartIfExpired", kzl_Script_AlarmRestartIfExpired),
    Script("kzl_Script_GetTodayString", kzl_Script_GetTodayString),
    Script("kzl_Script_TimeDelayMsec", kzl_Script_TimeDelayMsec),
    Script("kzl_Script_TimeToStr", kzl_Script_TimeToStr),
    // Pointer input helpers.
    Script("kzl_Script_IsInputPressed", kzl_Script_IsInputPressed),
    Script("kzl_Script_IsMouseOutsideWindow", kzl_Script_IsMouseOutsideWindow),
    // Random helpers.
    Script("kzl_Script_ArrayShuffle", kzl_Script_ArrayShuffle),
    Script("kzl_Script_Chance", kzl_Script_Chance),
    Script("kzl_Script_GetDistributedArr", kzl_Script_GetDistributedArr),
    Script("kzl_Script_GetRandomListItem", kzl_Script_GetRandomListItem),
    Script("kzl_Script_GetSemiRandomListItem", kzl_Script_GetSemiRandomListItem),
    Script("kzl_Script_GetSemiRandomNumber", kzl_Script_GetSemiRandomNumber),
    Script("kzl_Script_IR", kzl_Script_IR),
    Script("kzl_Script_IRDEV", kzl_Script_IRDEV),
    Script("kzl_Script_IRSKW", kzl_Script_IRSKW),
    // Text conversions and string helpers.
    Script("kzl_Script_ArrayToStr", kzl_Script_ArrayToStr),
    Script("kzl_Script_BoolToStr", kzl_Script_BoolToStr),
    Script("kzl_Script_GetFormattedPercent", kzl_Script_GetFormattedPercent),
    Script("kzl_Script_GetIndexFromString", kzl_Script_GetIndexFromString),
    Script("kzl_Script_GetStringFromIndex", kzl_Script_GetStringFromIndex),
    Script("kzl_Script_GetTrimText", kzl_Script_GetTrimText),
    Script("kzl_Script_IdToStr", kzl_Script_IdToStr),
    Script("kzl_Script_ListToStr", kzl_Script_ListToStr),
    Script("kzl_Script_NumToStr", kzl_Script_NumToStr),
    Script("kzl_Script_OsToStr", kzl_Script_OsToStr),
    Script("kzl_Script_StrContains", kzl_Script_StrContains),
    Script("kzl_Script_string_trim_trail", kzl_Script_string_trim_trail),
    Script("kzl_Script_StringReverse", kzl_Script_StringReverse),
    Script("kzl_Script_StringSplitToArray", kzl_Script_StringSplitToArray),
    Script("kzl_Script_StringSplitToList", kzl_Script_StringSplitToList),
    Script("kzl_Script_StrLimit", kzl_Script_StrLimit),
    Script("kzl_Script_StrToArray", kzl_Script_StrToArray),
    Script("kzl_Script_StrToNum", kzl_Script_StrToNum),
    Script("kzl_Script_VectToStr", kzl_Script_VectToStr),
    // Data-structure helpers.
    Script("kzl_Script_array_to_list", kzl_Script_array_to_list),
    Script("kzl_Script_DeleteListItem", kzl_Script_DeleteListItem),
    Script("kzl_Script_DisplayDsList", kzl_Script_DisplayDsList),
    Script("kzl_Script_DisplayDsMap", kzl_Script_DisplayDsMap),
    Script("kzl_Script_DsGridValidate", kzl_Script_DsGridValidate),
    Script("kzl_Script_IsInArray", kzl_Script_IsInArray),
    Script("kzl_Script_IsInList", kzl_Script_IsInList),
    Script("kzl_Script_IsKeyInMap", kzl_Script_IsKeyInMap),
    Script("kzl_Script_IsValueInMap", kzl_Script_IsValueInMap),
    Script("kzl_Script_list_to_array", kzl_Script_list_to_array),
    // View, room and grid geometry.
    Script("kzl_Script_DistanceToObject", kzl_Script_DistanceToObject),
    Script("kzl_Script_GetSpiralArray", kzl_Script_GetSpiralArray),
    Script("kzl_Script_IsLineOfSight", kzl_Script_IsLineOfSight),
    Script("kzl_Script_IsPointInView", kzl_Script_IsPointInView),
    Script("kzl_Script_RectCreate", kzl_Script_RectCreate),
    Script("kzl_Script_RectOffset", kzl_Script_RectOffset),
    Script("kzl_Script_SmartSnapTile", kzl_Script_SmartSnapTile),
    Script("kzl_Script_SnapTile", kzl_Script_SnapTile),
    Script("kzl_Script_SnapTileViewX", kzl_Script_SnapTileViewX),
    Script("kzl_Script_SnapTileViewY", kzl_Script_SnapTileViewY),
    Script("kzl_Script_VX", kzl_Script_VX),
    Script("kzl_Script_VXW", kzl_Script_VXW),
    Script("kzl_Script_VY", kzl_Script_VY),
    Script("kzl_Script_VYH", kzl_Script_VYH),
    Script("kzl_Script_WithinArena", kzl_Script_WithinArena),
    Script("kzl_Script_WithinRoom", kzl_Script_WithinRoom),
    // CSV tables.
    Script("kzl_Script_CsvExample", kzl_Script_CsvExample),
    Script("kzl_Script_CsvLoad", kzl_Script_CsvLoad),
    Script("kzl_Script_CSVPrint", kzl_Script_CSVPrint),
    Script("kzl_Script_CsvSave", kzl_Script_CsvSave),
    // Unit animation frames.
    Script("kzl_Script_GetValidImageIndex", kzl_Script_GetValidImageIndex),
    // Drawing, instance and placeholder helpers.
    Script("kzl_Script_DisplayStatus", kzl_Script_DisplayStatus),
    Script("kzl_Script_InstanceCreateLayer", kzl_Script_InstanceCreateLayer),
    Script("kzl_Script_LoadCfgMap", kzl_Script_LoadCfgMap),
    Script("kzl_Script_LoadSpriteFromURL", kzl_Script_LoadSpriteFromURL),
    Script("kzl_Script_MainCfgReadData", kzl_Script_MainCfgReadData),
    Script("kzl_Script_MMapCreate", kzl_Script_MMapCreate),
    Script("kzl_Script_MMapSet", kzl_Script_MMapSet),
    Script("kzl_Script_SaveCfgMap", kzl_Script_SaveCfgMap),
    Script("kzl_Script_SetDefaultAlignment", kzl_Script_SetDefaultAlignment),
    Script("kzl_Script_ShowGlow", kzl_Script_ShowGlow),
    // Protected save files.
    Script("kzl_Script_random_string", kzl_Script_random_string),
    Script("kzl_Script_safe_device_id", kzl_Script_safe_device_id),
    Script("kzl_Script_safe_load", kzl_Script_safe_load),
    Script("kzl_Script_safe_save", kzl_Script_safe_save),
    Script("kzl_Script_safe_save_get_htmlmode", kzl_Script_safe_save_get_htmlmode),
    Script("kzl_Script_safe_save_use_aes", kzl_Script_safe_save_use_aes),
    // The protected ini layer.
    Script("kzl_Script__safe_ini_end", kzl_Script__safe_ini_end),
    Script("kzl_Script__safe_ini_get_key", kzl_Script__safe_ini_get_key),
    Script("kzl_Script__safe_ini_get_section", kzl_Script__safe_ini_get_section),
    Script("kzl_Script__safe_ini_id", kzl_Script__safe_ini_id),
    Script("kzl_Script__safe_ini_init", kzl_Script__safe_ini_init),
    Script("kzl_Script__safe_ini_is_loaded", kzl_Script__safe_ini_is_loaded),
    Script("kzl_Script_iter", kzl_Script_iter),
    Script("kzl_Script_iterkey", kzl_Script_iterkey),
    Script("kzl_Script_iterval", kzl_Script_iterval),
    Script("kzl_Script_safe_ini_close", kzl_Script_safe_ini_close),
    Script("kzl_Script_safe_ini_key_delete", kzl_Script_safe_ini_key_delete),
    Script("kzl_Script_safe_ini_key_exists", kzl_Script_safe_ini_key_exists),
    Script("kzl_Script_safe_ini_open", kzl_Script_safe_ini_open),
    Script("kzl_Script_safe_ini_read_real", kzl_Script_safe_ini_read_real),
    Script("kzl_Script_safe_ini_read_string", kzl_Script_safe_ini_read_string),
    Script("kzl_Script_safe_ini_section_delete", kzl_Script_safe_ini_section_delete),
    Script("kzl_Script_safe_ini_section_exists", kzl_Script_safe_ini_section_exists),
    Script("kzl_Script_safe_ini_write_real", kzl_Script_safe_ini_write_real),
    Script("kzl_Script_safe_ini_write_string", kzl_Script_safe_ini_write_string),
    Script("kzl_Script_string_split", kzl_Script_string_split),
    // Code lists, RC4 and JSON minifying.
    Script("kzl_Script_file_text_read_all", kzl_Script_file_text_read_all),
    Script("kzl_Script_file_to_list", kzl_Script_file_to_list),
    Script("kzl_Script_json_minify", kzl_Script_json_minify),
    Script("kzl_Script_list_to_file", kzl_Script_list_to_file),
    Script("kzl_Script_listToString", kzl_Script_listToString),
    Script("kzl_Script_rc4", kzl_Script_rc4),
    Script("kzl_Script_stringToList", kzl_Script_stringToList),
    Script("kzl_Script_strjoin", kzl_Script_strjoin),
    // Legacy backgrounds and their compatibility layers.
    Script("kzl_Script___background_get", kzl_Script___background_get),
    Script("kzl_Script___background_get_colour_element", kzl_Script___background_get_colour_element),
    Script("kzl_Script___background_get_element", kzl_Script___background_get_element),
    Script("kzl_Script___background_get_internal", kzl_Script___background_get_internal),
    Script("kzl_Script___background_get_showcolour", kzl_Script___background_get_showcolour),
    Script("kzl_Script___background_set", kzl_Script___background_set),
    Script("kzl_Script___background_set_colour", kzl_Script___background_set_colour),
    Script("kzl_Script___background_set_element", kzl_Script___background_set_element),
    Script("kzl_Script___background_set_internal", kzl_Script___background_set_internal),
    Script("kzl_Script___background_set_showcolour", kzl_Script___background_set_showcolour),
    Script("kzl_Script___init_background", kzl_Script___init_background),
    Script("kzl_Script_background_get_name", kzl_Script_background_get_name),
    // Legacy tiles.
    Script("kzl_Script_tile_add", kzl_Script_tile_add),
    Script("kzl_Script_tile_delete", kzl_Script_tile_delete),
    Script("kzl_Script_tile_get_alpha", kzl_Script_tile_get_alpha),
    Script("kzl_Script_tile_get_background", kzl_Script_tile_get_background),
    Script("kzl_Script_tile_get_blend", kzl_Script_tile_get_blend),
    Script("kzl_Script_tile_get_depth", kzl_Script_tile_get_depth),
    Script("kzl_Script_tile_get_height", kzl_Script_tile_get_height),
    Script("kzl_Script_tile_get_ids", kzl_Script_tile_get_ids),
    Script("kzl_Script_tile_get_left", kzl_Script_tile_get_left),
    Script("kzl_Script_tile_get_top", kzl_Script_tile_get_top),
    Script("kzl_Script_tile_get_width", kzl_Script_tile_get_width),
    Script("kzl_Script_tile_get_x", kzl_Script_tile_get_x),
    Script("kzl_Script_tile_get_xscale", kzl_Script_tile_get_xscale),
    Script("kzl_Script_tile_get_y", kzl_Script_tile_get_y),
    Script("kzl_Script_tile_get_yscale", kzl_Script_tile_get_yscale),
    Script("kzl_Script_tile_set_alpha", kzl_Script_tile_set_alpha),
    Script("kzl_Script_tile_set_blend", kzl_Script_tile_set_blend),
    Script("kzl_Script_tile_set_scale", kzl_Script_tile_set_scale),
    // Game log.
    Script("kzl_Script_DLog", kzl_Script_DLog),
    Script("kzl_Script_ELog", kzl_Script_ELog),
    Script("kzl_Script_GetFormattedLog", kzl_Script_GetFormattedLog),
    Script("kzl_Script_ILog", kzl_Script_ILog),
    Script("kzl_Script_SaveLogOnFile", kzl_Script_SaveLogOnFile),
    Script("kzl_Script_TLog", kzl_Script_TLog),
    Script("kzl_Script_WLog", kzl_Script_WLog),
    // Canvas, window and view dimensions.
    Script("kzl_Script_MainScaleCanvas", kzl_Script_MainScaleCanvas),
    Script("kzl_Script_MainSetDimensionsRoom", kzl_Script_MainSetDimensionsRoom),
    Script("kzl_Script_MainSetDimensionsStage", kzl_Script_MainSetDimensionsStage),
    Script("kzl_Script_MainSetDimensionsView", kzl_Script_MainSetDimensionsView),
    Script("kzl_Script_MainSetFullScreen", kzl_Script_MainSetFullScreen),
    Script("kzl_Script_MainSetRoomCoordinates", kzl_Script_MainSetRoomCoordinates),
    Script("kzl_Script_MainSetRoomSpeed", kzl_Script_MainSetRoomSpeed),
    // Cursor, quality and colour helpers.
    Script("kzl_Script_MainCreateCustomCursor", kzl_Script_MainCreateCustomCursor),
    Script("kzl_Script_MainForegroundEnable", kzl_Script_MainForegroundEnable),
    Script("kzl_Script_MainGetAlpha", kzl_Script_MainGetAlpha),
    Script("kzl_Script_MainGetBlendedColor", kzl_Script_MainGetBlendedColor),
    Script("kzl_Script_MainSetCustomCursor", kzl_Script_MainSetCustomCursor),
    Script("kzl_Script_MainSetQuality", kzl_Script_MainSetQuality),
    // Universal input.
    Script("kzl_Script_MainSetGamepad", kzl_Script_MainSetGamepad),
    Script("kzl_Script_MainSetInput", kzl_Script_MainSetInput),
    Script("kzl_Script_MainSetKeyboard", kzl_Script_MainSetKeyboard),
    Script("kzl_Script_MainSetUnivInput", kzl_Script_MainSetUnivInput),
    // Path-finding grid.
    Script("kzl_Script_heuristic", kzl_Script_heuristic),
    Script("kzl_Script_path_finder_directional_weight_grid_declare",
           kzl_Script_path_finder_directional_weight_grid_declare),
    Script("kzl_Script_path_finder_grid_cell_get_id", kzl_Script_path_finder_grid_cell_get_id),
    Script("kzl_Script_path_finder_grid_cell_get_weight", kzl_Script_path_finder_grid_cell_get_weight),
    Script("kzl_Script_path_finder_grid_cell_get_x", kzl_Script_path_finder_grid_cell_get_x),
    Script("kzl_Script_path_finder_grid_cell_get_y", kzl_Script_path_finder_grid_cell_get_y),
    Script("kzl_Script_path_finder_grid_cell_passable", kzl_Script_path_finder_grid_cell_passable),
    Script("kzl_Script_path_finder_grid_cell_set_wall", kzl_Script_path_finder_grid_cell_set_wall),
    Script("kzl_Script_path_finder_grid_cell_weight", kzl_Script_path_finder_grid_cell_weight),
    Script("kzl_Script_path_finder_grid_declare", kzl_Script_path_finder_grid_declare),
    Script("kzl_Script_path_finder_grid_in_bounds", kzl_Script_path_finder_grid_in_bounds),
    Script("kzl_Script_path_finder_grid_instance_set_as_wall", kzl_Script_path_finder_grid_instance_set_as_wall),
    Script("kzl_Script_path_finder_grid_instance_set_as_wall_region",
           kzl_Script_path_finder_grid_instance_set_as_wall_region),
    Script("kzl_Script_path_finder_grid_populate_weights", kzl_Script_path_finder_grid_populate_weights),
    Script("kzl_Script_path_finder_instance_get_cell", kzl_Script_path_finder_instance_get_cell),
    // Neighbours and direction constraints.
    Script("kzl_Script_path_finder_cell_directional_constraints_create",
           kzl_Script_path_finder_cell_directional_constraints_create),
    Script("kzl_Script_path_finder_cell_directional_constraints_set",
           kzl_Script_path_finder_cell_directional_constraints_set),
    Script("kzl_Script_path_finder_cell_directional_constraints_set_ext",
           kzl_Script_path_finder_cell_directional_constraints_set_ext),
    Script("kzl_Script_path_finder_grid_8_neighbours", kzl_Script_path_finder_grid_8_neighbours),
    Script("kzl_Script_path_finder_grid_neighbours", kzl_Script_path_finder_grid_neighbours),
    Script("kzl_Script_path_finder_grid_neighbours_directional_constraints",
           kzl_Script_path_finder_grid_neighbours_directional_constraints),
    Script("kzl_Script_path_finder_grid_neighbours_directional_constraints_8",
           kzl_Script_path_finder_grid_neighbours_directional_constraints_8),
    // Search results and paths.
    Script("kzl_Script_ds_list_print_to_console", kzl_Script_ds_list_print_to_console),
    Script("kzl_Script_ds_list_reverse", kzl_Script_ds_list_reverse),
    Script("kzl_Script_path_finder_can_reach_goal", kzl_Script_path_finder_can_reach_goal),
    Script("kzl_Script_path_finder_list_to_path", kzl_Script_path_finder_list_to_path),
    Script("kzl_Script_path_finder_path_to_goal", kzl_Script_path_finder_path_to_goal),
    // Weighted eight-direction search.
    Script("kzl_Script_path_finder_a_star_search_8d_weighted", kzl_Script_path_finder_a_star_search_8d_weighted),
    Script("kzl_Script_path_finder_dijkstra_search_8d_weighted", kzl_Script_path_finder_dijkstra_search_8d_weighted),
    // Grid occupancy from instances.
    Script("kzl_Script_path_finder_grid_instance_set_as_index", kzl_Script_path_finder_grid_instance_set_as_index),
    // Grid search family.
    Script("kzl_Script_path_finder_a_star_search", kzl_Script_path_finder_a_star_search),
    Script("kzl_Script_path_finder_a_star_search_8d", kzl_Script_path_finder_a_star_search_8d),
    Script("kzl_Script_path_finder_a_star_search_general", kzl_Script_path_finder_a_star_search_general),
    Script("kzl_Script_path_finder_a_star_search_tile_constraint",
           kzl_Script_path_finder_a_star_search_tile_constraint),
    Script("kzl_Script_path_finder_breadth_first_search", kzl_Script_path_finder_breadth_first_search),
    Script("kzl_Script_path_finder_breadth_first_search_8d", kzl_Script_path_finder_breadth_first_search_8d),
    Script("kzl_Script_path_finder_breadth_first_search_general", kzl_Script_path_finder_breadth_first_search_general),
    Script("kzl_Script_path_finder_breadth_first_search_tile_constraint",
           kzl_Script_path_finder_breadth_first_search_tile_constraint),
    Script("kzl_Script_path_finder_dijkstra_search", kzl_Script_path_finder_dijkstra_search),
    Script("kzl_Script_path_finder_dijkstra_search_8d", kzl_Script_path_finder_dijkstra_search_8d),
    Script("kzl_Script_path_finder_dijkstra_search_general", kzl_Script_path_finder_dijkstra_search_general),
    Script("kzl_Script_path_finder_dijkstra_search_tile_constraint",
           kzl_Script_path_finder_dijkstra_search_tile_constraint),
    Script("kzl_Script_path_finder_greedy_first_search", kzl_Script_path_finder_greedy_first_search),
    Script("kzl_Script_path_finder_greedy_first_search_8d", kzl_Script_path_finder_greedy_first_search_8d),
    Script("kzl_Script_path_finder_greedy_first_search_general", kzl_Script_path_finder_greedy_first_search_general),
    Script("kzl_Script_path_finder_greedy_first_search_tile_constraint",
           kzl_Script_path_finder_greedy_first_search_tile_constraint),
    // Node-graph path finder.
    Script("kzl_Script_node_heuristic", kzl_Script_node_heuristic),
    Script("kzl_Script_pathfinder_node_a_star_search", kzl_Script_pathfinder_node_a_star_search),
    Script("kzl_Script_pathfinder_node_add_connected_costs", kzl_Script_pathfinder_node_add_connected_costs),
    Script("kzl_Script_pathfinder_node_add_connections", kzl_Script_pathfinder_node_add_connections),
    Script("kzl_Script_pathfinder_node_add_type_cost", kzl_Script_pathfinder_node_add_type_cost),
    Script("kzl_Script_pathfinder_node_breadth_first_search", kzl_Script_pathfinder_node_breadth_first_search),
    Script("kzl_Script_pathfinder_node_closest_to_point", kzl_Script_pathfinder_node_closest_to_point),
    Script("kzl_Script_pathfinder_node_create", kzl_Script_pathfinder_node_create),
    Script("kzl_Script_pathfinder_node_create_type_map", kzl_Script_pathfinder_node_create_type_map),
    Script("kzl_Script_pathfinder_node_dijkstra_search", kzl_Script_pathfinder_node_dijkstra_search),
    Script("kzl_Script_pathfinder_node_get_connections", kzl_Script_pathfinder_node_get_connections),
    Script("kzl_Script_pathfinder_node_get_costs", kzl_Script_pathfinder_node_get_costs),
    Script("kzl_Script_pathfinder_node_get_type_cost", kzl_Script_pathfinder_node_get_type_cost),
    Script("kzl_Script_pathfinder_node_greedy_first_search", kzl_Script_pathfinder_node_greedy_first_search),
    Script("kzl_Script_pathfinder_node_list_to_path", kzl_Script_pathfinder_node_list_to_path),
    Script("kzl_Script_pathfinder_node_set_node_size", kzl_Script_pathfinder_node_set_node_size),
    // Maze generation.
    Script("kzl_Script_maze_generate", kzl_Script_maze_generate),
    // Path-finder demonstration.
    Script("kzl_Script_demo_path_finder_draw_costs", kzl_Script_demo_path_finder_draw_costs),
    Script("kzl_Script_demo_path_finder_grid_define", kzl_Script_demo_path_finder_grid_define),
    Script("kzl_Script_demo_path_finder_grid_define_constrained", kzl_Script_demo_path_finder_grid_define_constrained),
    Script("kzl_Script_demo_path_finder_grid_draw", kzl_Script_demo_path_finder_grid_draw),
    Script("kzl_Script_demo_path_finder_grid_draw_outline", kzl_Script_demo_path_finder_grid_draw_outline),
    Script("kzl_Script_demo_path_finder_grid_draw_paths", kzl_Script_demo_path_finder_grid_draw_paths),
    Script("kzl_Script_demo_path_finder_grid_draw_true_path", kzl_Script_demo_path_finder_grid_draw_true_path),
    // Node-graph debug drawing.
    Script("kzl_Script_pathfinder_node_debug_draw_connection_costs",
           kzl_Script_pathfinder_node_debug_draw_connection_costs),
    Script("kzl_Script_pathfinder_node_debug_draw_connections", kzl_Script_pathfinder_node_debug_draw_connections),
    Script("kzl_Script_pathfinder_node_debug_draw_node_numbers", kzl_Script_pathfinder_node_debug_draw_node_numbers),
    Script("kzl_Script_pathfinder_node_debug_draw_nodes", kzl_Script_pathfinder_node_debug_draw_nodes),
    Script("kzl_Script_pathfinder_node_highlight_path", kzl_Script_pathfinder_node_highlight_path),
    // Legacy start-up, object depths and instance creation.
    Script("kzl_Script___global_object_depths", kzl_Script___global_object_depths),
    Script("kzl_Script___init_global", kzl_Script___init_global),
    Script("kzl_Script_instance_create", kzl_Script_instance_create),
    Script("kzl_Script_object_get_depth", kzl_Script_object_get_depth),
    // Legacy GPU state and sound.
    Script("kzl_Script___init_d3d", kzl_Script___init_d3d),
    Script("kzl_Script_d3d_set_fog", kzl_Script_d3d_set_fog),
    Script("kzl_Script_draw_set_blend_mode", kzl_Script_draw_set_blend_mode),
    Script("kzl_Script_draw_set_blend_mode_ext", kzl_Script_draw_set_blend_mode_ext),
    Script("kzl_Script_sound_exists", kzl_Script_sound_exists),
    // Legacy views.
    Script("kzl_Script___init_view", kzl_Script___init_view),
    Script("kzl_Script___view_get", kzl_Script___view_get),
    Script("kzl_Script___view_set", kzl_Script___view_set),
    Script("kzl_Script___view_set_internal", kzl_Script___view_set_internal),
    // Unit statistics and combat figures.
    Script("kzl_Script_GetPackStrength", kzl_Script_GetPackStrength),
    Script("kzl_Script_GetStandardSpec", kzl_Script_GetStandardSpec),
    Script("kzl_Script_GetStatAcuity", kzl_Script_GetStatAcuity),
    Script("kzl_Script_GetStatHealth", kzl_Script_GetStatHealth),
    Script("kzl_Script_GetStatSpeed", kzl_Script_GetStatSpeed),
    Script("kzl_Script_GetStatStrength", kzl_Script_GetStatStrength),
    Script("kzl_Script_GetTooWeakToFight", kzl_Script_GetTooWeakToFight),
    Script("kzl_Script_GetUnitDamage", kzl_Script_GetUnitDamage),
    Script("kzl_Script_GetUnitEnergy", kzl_Script_GetUnitEnergy),
    Script("kzl_Script_GetUnitSpeedDowngrade", kzl_Script_GetUnitSpeedDowngrade),
    Script("kzl_Script_GetUnitSpeedUpgrade", kzl_Script_GetUnitSpeedUpgrade),
    // Board and unit queries.
    Script("kzl_Script_GetAIDiversityRatio", kzl_Script_GetAIDiversityRatio),
    Script("kzl_Script_GetFreeGridCelXY", kzl_Script_GetFreeGridCelXY),
    Script("kzl_Script_GetNearestUnitInstance", kzl_Script_GetNearestUnitInstance),
    Script("kzl_Script_GetPowerupSprite", kzl_Script_GetPowerupSprite),
    Script("kzl_Script_GetUnitPortrait", kzl_Script_GetUnitPortrait),
    Script("kzl_Script_GetUnitSnapped", kzl_Script_GetUnitSnapped),
    // The unit state machine.
    Script("kzl_Script_IsValidState", kzl_Script_IsValidState),
    Script("kzl_Script_SetUState", kzl_Script_SetUState),
    // Behaviour programmes.
    Script("kzl_Script_ForceSynchCount", kzl_Script_ForceSynchCount),
    Script("kzl_Script_ForceUnitBehavior", kzl_Script_ForceUnitBehavior),
    Script("kzl_Script_GetUnitBehaviorNextPos", kzl_Script_GetUnitBehaviorNextPos),
    Script("kzl_Script_GetUnitBehaviorNextType", kzl_Script_GetUnitBehaviorNextType),
    Script("kzl_Script_RestartUnitBehavior", kzl_Script_RestartUnitBehavior),
    Script("kzl_Script_SetNextUnitBehavior", kzl_Script_SetNextUnitBehavior),
    Script("kzl_Script_SetUnitBehavior", kzl_Script_SetUnitBehavior),
    Script("kzl_Script_SetUnitBehaviorNextPos", kzl_Script_SetUnitBehaviorNextPos),
    // Food-web relations.
    Script("kzl_Script_IsCarnivore", kzl_Script_IsCarnivore),
    Script("kzl_Script_IsCombinedAggression", kzl_Script_IsCombinedAggression),
    Script("kzl_Script_IsMyEnemy", kzl_Script_IsMyEnemy),
    Script("kzl_Script_IsMyPred", kzl_Script_IsMyPred),
    Script("kzl_Script_IsMyPrey", kzl_Script_IsMyPrey),
    Script("kzl_Script_IsSameSpeciesAggressive", kzl_Script_IsSameSpeciesAggressive),
    Script("kzl_Script_OptimizeDoruzuLists", kzl_Script_OptimizeDoruzuLists),
    Script("kzl_Script_SetMyRelationToPlayer", kzl_Script_SetMyRelationToPlayer),
    // Stand-in for the unit state names.
    Script("kzl_Script_UStateToStr", kzl_Script_UStateToStr),
    // Vitals and the player's score.
    Script("kzl_Script_SetUnitFood", kzl_Script_SetUnitFood),
    Script("kzl_Script_SetUnitHealth", kzl_Script_SetUnitHealth),
    Script("kzl_Script_SetUnitHydration", kzl_Script_SetUnitHydration),
    Script("kzl_Script_SetUnitStamina", kzl_Script_SetUnitStamina),
    Script("kzl_Script_UpdatePlayerScore", kzl_Script_UpdatePlayerScore),
    Script("kzl_Script_UpdatePlayerTotalPoints", kzl_Script_UpdatePlayerTotalPoints),
    Script("kzl_Script_UpdateUnitFood", kzl_Script_UpdateUnitFood),
    Script("kzl_Script_UpdateUnitHealth", kzl_Script_UpdateUnitHealth),
    Script("kzl_Script_UpdateUnitHydration", kzl_Script_UpdateUnitHydration),
    // Unit predicates.
    Script("kzl_Script_IsAbstractUnit", kzl_Script_IsAbstractUnit),
    Script("kzl_Script_IsAutoPlayer", kzl_Script_IsAutoPlayer),
    Script("kzl_Script_IsHighVitals", kzl_Script_IsHighVitals),
    Script("kzl_Script_IsImmovable", kzl_Script_IsImmovable),
    Script("kzl_Script_IsLowVitals", kzl_Script_IsLowVitals),
    Script("kzl_Script_IsPortalOpen", kzl_Script_IsPortalOpen),
    Script("kzl_Script_IsUnitCloseby", kzl_Script_IsUnitCloseby),
    Script("kzl_Script_IsUnitOscillating", kzl_Script_IsUnitOscillating),
    // Sound channels and unit vocalisation.
    Script("kzl_Script_PlayMusic", kzl_Script_PlayMusic),
    Script("kzl_Script_PLaySoundHeartBeat", kzl_Script_PLaySoundHeartBeat),
    Script("kzl_Script_PlaySoundAmbient", kzl_Script_PlaySoundAmbient),
    Script("kzl_Script_PlaySoundHi", kzl_Script_PlaySoundHi),
    Script("kzl_Script_PlaySoundLo", kzl_Script_PlaySoundLo),
    Script("kzl_Script_SetMusic", kzl_Script_SetMusic),
    Script("kzl_Script_SetSound", kzl_Script_SetSound),
    Script("kzl_Script_StopSound", kzl_Script_StopSound),
    Script("kzl_Script_UnitVocalize", kzl_Script_UnitVocalize),
    // Player settings.
    Script("kzl_Script_IsAudioEnabled", kzl_Script_IsAudioEnabled),
    Script("kzl_Script_MainSetAuraOption", kzl_Script_MainSetAuraOption),
    Script("kzl_Script_MainSetDoruzuIndex", kzl_Script_MainSetDoruzuIndex),
    Script("kzl_Script_MainSetGameLevel", kzl_Script_MainSetGameLevel),
    Script("kzl_Script_MainSetGameMode", kzl_Script_MainSetGameMode),
    Script("kzl_Script_MainSetGameSpeed", kzl_Script_MainSetGameSpeed),
    Script("kzl_Script_MainSetGameTrain", kzl_Script_MainSetGameTrain),
    Script("kzl_Script_MainSetMusic", kzl_Script_MainSetMusic),
    Script("kzl_Script_MainSetPlayerUnitType", kzl_Script_MainSetPlayerUnitType),
    Script("kzl_Script_MainSetSound", kzl_Script_MainSetSound),
    Script("kzl_Script_MainSetSoundFeedBack", kzl_Script_MainSetSoundFeedBack),
    Script("kzl_Script_SetLayerId", kzl_Script_SetLayerId),
    // Level access and high scores.
    Script("kzl_Script_MainGetGameLevelAccess", kzl_Script_MainGetGameLevelAccess),
    Script("kzl_Script_MainSetGameLevelAccess", kzl_Script_MainSetGameLevelAccess),
    Script("kzl_Script_MainSetHighScore", kzl_Script_MainSetHighScore),
    Script("kzl_Script_MainSetHighScore_OLD", kzl_Script_MainSetHighScore_OLD),
    // Text tables.
    Script("kzl_Script_MainCreateText", kzl_Script_MainCreateText),
    Script("kzl_Script_MainTextEnglish", kzl_Script_MainTextEnglish),
    // Player names.
    Script("kzl_Script_GetFormatUserName", kzl_Script_GetFormatUserName),
    Script("kzl_Script_MainSetUserName", kzl_Script_MainSetUserName),
    // The configuration file.
    Script("kzl_Script_MainCfgApply", kzl_Script_MainCfgApply),
    Script("kzl_Script_MainCfgClear", kzl_Script_MainCfgClear),
    Script("kzl_Script_MainCfgDefaultHdr", kzl_Script_MainCfgDefaultHdr),
    Script("kzl_Script_MainCfgDefaultUser", kzl_Script_MainCfgDefaultUser),
    Script("kzl_Script_MainCfgInit", kzl_Script_MainCfgInit),
    Script("kzl_Script_MainCfgReadHdr", kzl_Script_MainCfgReadHdr),
    Script("kzl_Script_MainCfgReadUser", kzl_Script_MainCfgReadUser),
    Script("kzl_Script_MainCfgReadUserSect", kzl_Script_MainCfgReadUserSect),
    Script("kzl_Script_MainCfgUpdate", kzl_Script_MainCfgUpdate),
    Script("kzl_Script_MainCfgWriteHdr", kzl_Script_MainCfgWriteHdr),
    Script("kzl_Script_MainCfgWriteUser", kzl_Script_MainCfgWriteUser),
    Script("kzl_Script_MainCreateCfg", kzl_Script_MainCreateCfg),
    // The species record.
    Script("kzl_Script_SetUnitBlend", kzl_Script_SetUnitBlend),
    Script("kzl_Script_SetUnitBlendLevel", kzl_Script_SetUnitBlendLevel),
    Script("kzl_Script_SetUnitCounters", kzl_Script_SetUnitCounters),
    Script("kzl_Script_SetUnitId", kzl_Script_SetUnitId),
    Script("kzl_Script_SetUnitImageStyle", kzl_Script_SetUnitImageStyle),
    Script("kzl_Script_SetUnitInactiveCount", kzl_Script_SetUnitInactiveCount),
    Script("kzl_Script_SetUnitIntel", kzl_Script_SetUnitIntel),
    Script("kzl_Script_SetUnitVitals", kzl_Script_SetUnitVitals),
    // Pointer markers, camera scroll and depth order.
    Script("kzl_Script_SetAnimatedTrackTarget", kzl_Script_SetAnimatedTrackTarget),
    Script("kzl_Script_SetAnimatedUnitTarget", kzl_Script_SetAnimatedUnitTarget),
    Script("kzl_Script_SetCameraScroll", kzl_Script_SetCameraScroll),
    Script("kzl_Script_SetDepthZSorted", kzl_Script_SetDepthZSorted),
    // The board objects' tree and its Create scripts.
    Script("kzl_Script_BlockParentCreate", kzl_Script_BlockParentCreate),
    Script("kzl_Script_DecoParentCreate", kzl_Script_DecoParentCreate),
    Script("kzl_Script_GrandParenCreate", kzl_Script_GrandParenCreate),
    Script("kzl_Script_UnitParentCreate", kzl_Script_UnitParentCreate),
    Code("kzl_Object_ObjGrandParent_Create_0", kzl_Object_ObjGrandParent_Create_0),
    Code("kzl_Object_ObjGrandParent_PreCreate_0", kzl_Object_ObjGrandParent_PreCreate_0),
    Code("kzl_Object_ObjParentBlock_Create_0", kzl_Object_ObjParentBlock_Create_0),
    Code("kzl_Object_ObjParentBlock_Destroy_0", kzl_Object_ObjParentBlock_Destroy_0),
    Code("kzl_Object_ObjParentBlock_Step_2", kzl_Object_ObjParentBlock_Step_2),
    Code("kzl_Object_ObjParentBlock_Draw_0", kzl_Object_ObjParentBlock_Draw_0),
    Code("kzl_Object_ObjParentBlock_PreCreate_0", kzl_Object_ObjParentBlock_PreCreate_0),
    Code("kzl_Object_ObjParentDeco_Create_0", kzl_Object_ObjParentDeco_Create_0),
    Code("kzl_Object_ObjParentDeco_Destroy_0", kzl_Object_ObjParentDeco_Destroy_0),
    Code("kzl_Object_ObjParentDeco_Step_2", kzl_Object_ObjParentDeco_Step_2),
    Code("kzl_Object_ObjParentDeco_Draw_0", kzl_Object_ObjParentDeco_Draw_0),
    Code("kzl_Object_ObjParentDeco_PreCreate_0", kzl_Object_ObjParentDeco_PreCreate_0),
    Code("kzl_Object_ObjParentUnit_PreCreate_0", kzl_Object_ObjParentUnit_PreCreate_0),
    Code("kzl_Object_ObjParentUnit_Create_0", kzl_Object_ObjParentUnit_Create_0),
    Code("kzl_Object_ObjParentUnit_Destroy_0", kzl_Object_ObjParentUnit_Destroy_0),
    Code("kzl_Object_ObjParentUnit_Alarm_0", UnitParent_EmptyAlarm),
    Code("kzl_Object_ObjParentUnit_Alarm_1", UnitParent_EmptyAlarm),
    Code("kzl_Object_ObjParentUnit_Alarm_2", UnitParent_EmptyAlarm),
    Code("kzl_Object_ObjParentUnit_Alarm_3", UnitParent_EmptyAlarm),
    Code("kzl_Object_ObjParentUnit_Alarm_6", UnitParent_EmptyAlarm),
    Code("kzl_Object_ObjParentUnit_Alarm_7", UnitParent_EmptyAlarm),
    Code("kzl_Object_ObjParentUnit_Alarm_8", UnitParent_EmptyAlarm),
    Code("kzl_Object_ObjParentUnit_Alarm_9", UnitParent_EmptyAlarm),
    Code("kzl_Object_ObjParentUnit_Alarm_10", UnitParent_EmptyAlarm),
    Code("kzl_Object_ObjParentUnit_Alarm_11", kzl_Object_ObjParentUnit_Alarm_11),
    Code("kzl_Object_ObjParentUnit_Step_1", kzl_Object_ObjParentUnit_Step_1),
    Code("kzl_Object_ObjParentUnit_Step_0", kzl_Object_ObjParentUnit_Step_0),
    Code("kzl_Object_ObjParentUnit_Step_2", kzl_Object_ObjParentUnit_Step_2),
    Code("kzl_Object_ObjParentUnit_Collision_512be3c5_42b2_4949_9da5_b453331e3630",
         kzl_Object_ObjParentUnit_Collision_512be3c5_42b2_4949_9da5_b453331e3630),
    Code("kzl_Object_ObjParentUnit_Other_10", kzl_Object_ObjParentUnit_Other_10),
    Code("kzl_Object_ObjParentUnit_Other_3", kzl_Object_ObjParentUnit_Other_3),
    Code("kzl_Object_ObjParentUnit_Draw_0", kzl_Object_ObjParentUnit_Draw_0),
    // Unit creation and destruction.
    Script("kzl_Script_PostProcessUnit", kzl_Script_PostProcessUnit),
    Script("kzl_Script_SpawnBonus", kzl_Script_SpawnBonus),
    Script("kzl_Script_UnitCreate", kzl_Script_UnitCreate),
    Script("kzl_Script_UnitCreateRock", kzl_Script_UnitCreateRock),
    Script("kzl_Script_UnitCreateTree", kzl_Script_UnitCreateTree),
    Script("kzl_Script_UnitDestroy", kzl_Script_UnitDestroy),
    // The unit catalogue, the global structures and the player's animal.
    Script("kzl_Script_MainGetUnitArr", kzl_Script_MainGetUnitArr),
    Script("kzl_Script_MainSetupUnitArr", kzl_Script_MainSetupUnitArr),
    Script("kzl_Script_MainCreateEnums", kzl_Script_MainCreateEnums),
    Script("kzl_Script_MainCreateSound", kzl_Script_MainCreateSound),
    Script("kzl_Script_MainCreateStructures", kzl_Script_MainCreateStructures),
    Script("kzl_Script_AssignAvatarProperties", kzl_Script_AssignAvatarProperties),
    Script("kzl_Script_GrabPlayerColorMutex", kzl_Script_GrabPlayerColorMutex),
    Script("kzl_Script_ReleasePlayerColorMutex", kzl_Script_ReleasePlayerColorMutex),
    Script("kzl_Script_ResetIdlePlay", kzl_Script_ResetIdlePlay),
    Script("kzl_Script_ResetPlayer", kzl_Script_ResetPlayer),
    Script("kzl_Script_SetPlayerExitXY", kzl_Script_SetPlayerExitXY),
    Script("kzl_Script_SetPlayerExtraPred", kzl_Script_SetPlayerExtraPred),
    Script("kzl_Script_SetPlayerExtraPrey", kzl_Script_SetPlayerExtraPrey),
    Script("kzl_Script_SetPlayerPosition", kzl_Script_SetPlayerPosition),
    Script("kzl_Script_SetPlayerProps", kzl_Script_SetPlayerProps),
    // Nests, cell reservations, the chase and threat, the targets and resurrection.
    Script("kzl_Script_PopulateUnitNest", kzl_Script_PopulateUnitNest),
    Script("kzl_Script_ReserveUnitSpace", kzl_Script_ReserveUnitSpace),
    Script("kzl_Script_ResetPathArr", kzl_Script_ResetPathArr),
    Script("kzl_Script_SpawnUnitNestSiblings", kzl_Script_SpawnUnitNestSiblings),
    Script("kzl_Script_SetChaseProcess", kzl_Script_SetChaseProcess),
    Script("kzl_Script_SetThreatProcess", kzl_Script_SetThreatProcess),
    Script("kzl_Script_SetUnitLTarget", kzl_Script_SetUnitLTarget),
    Script("kzl_Script_SetUnitResurrection", kzl_Script_SetUnitResurrection),
    Script("kzl_Script_SetUnitSTarget", kzl_Script_SetUnitSTarget),
    // Nesting units' and nests' begin steps, and the meeting of two units.
    Script("kzl_Script_UnitBeginStepNested", kzl_Script_UnitBeginStepNested),
    Script("kzl_Script_UnitStepNest", kzl_Script_UnitStepNest),
    Script("kzl_Script_UnitCollision", kzl_Script_UnitCollision),
    // The weighted grid and the weighted move choice.
    Script("kzl_Script_SetUnitWeightedGrid", kzl_Script_SetUnitWeightedGrid),
    Script("kzl_Script_SetUnitWeightedMove", kzl_Script_SetUnitWeightedMove),
    // The units' begin step, and a stand-in for the inventory tokens a power-up's end adds.
    Script("kzl_Script_UnitBeginStep", kzl_Script_UnitBeginStep),
    Script("kzl_Script_InventoryAddToken", kzl_Script_InventoryAddToken),
    // The units' step and end step.
    Script("kzl_Script_UnitStep", kzl_Script_UnitStep),
    Script("kzl_Script_UnitEndStep", kzl_Script_UnitEndStep),
    // The reserve block.
    Code("kzl_Object_ObjInvisibleBlockReserve_PreCreate_0", kzl_Object_ObjInvisibleBlockReserve_PreCreate_0),
    Code("kzl_Object_ObjInvisibleBlockReserve_Create_0", kzl_Object_ObjInvisibleBlockReserve_Create_0),
    Code("kzl_Object_ObjInvisibleBlockReserve_Alarm_0", kzl_Object_ObjInvisibleBlockReserve_Alarm_0),
    Code("kzl_Object_ObjInvisibleBlockReserve_Step_2", kzl_Object_ObjInvisibleBlockReserve_Step_2),
    // The blocks' and decorations' drawing.
    Script("kzl_Script_BlockDecoDraw", kzl_Script_BlockDecoDraw),
    // Stand-ins for the level tables.
    Script("kzl_Script_LevelSetup", kzl_Script_LevelSetup),
    Script("kzl_Script_RoomChunkNameReset", kzl_Script_RoomChunkNameReset),
    // The main controller's start-up, the game state and room start, and the menu screens' parent.
    Script("kzl_Script_DocDesign", kzl_Script_DocDesign),
    Script("kzl_Script_DocPortNotes", kzl_Script_DocPortNotes),
    Script("kzl_Script_macros", kzl_Script_macros),
    Script("kzl_Script_MainCreate", kzl_Script_MainCreate),
    Script("kzl_Script_MainRoomStart", kzl_Script_MainRoomStart),
    Script("kzl_Script_MainSetGState", kzl_Script_MainSetGState),
    Code("kzl_Object_ObjMain_PreCreate_0", kzl_Object_ObjMain_PreCreate_0),
    Code("kzl_Object_ObjMain_Create_0", kzl_Object_ObjMain_Create_0),
    Code("kzl_Object_ObjMain_Other_4", kzl_Object_ObjMain_Other_4),
    Code("kzl_Object_ObjRoomParent_PreCreate_0", kzl_Object_ObjRoomParent_PreCreate_0),
    Code("kzl_Object_ObjRoomParent_Create_0", kzl_Object_ObjRoomParent_Create_0),
    Code("kzl_Object_ObjRoomParent_Other_3", kzl_Object_ObjRoomParent_Other_3),
    // Stand-ins for the game-state names and the on-screen joystick.
    Script("kzl_Script_GameStateToStr", kzl_Script_GameStateToStr),
    Script("kzl_Script_vstick_init", kzl_Script_vstick_init),
    // The main controller's begin step, step and draw-end overlay, with the stand-ins they call.
    Script("kzl_Script_MainDrawEnd", kzl_Script_MainDrawEnd),
    Script("kzl_Script_MainStep", kzl_Script_MainStep),
    Script("kzl_Script_MainStepBegin", kzl_Script_MainStepBegin),
    Code("kzl_Object_ObjMain_Step_1", kzl_Object_ObjMain_Step_1),
    Code("kzl_Object_ObjMain_Step_0", kzl_Object_ObjMain_Step_0),
    Code("kzl_Object_ObjMain_Draw_73", kzl_Object_ObjMain_Draw_73),
    Script("kzl_Script_LevelRoomSpawn", kzl_Script_LevelRoomSpawn),
    Script("kzl_Script_vstick_step", kzl_Script_vstick_step),
    // Stand-ins for the unit kinds' Create events.
    Code("kzl_Object_ObjBear_Create_0", StandIn_UnitKindCreate),
    Code("kzl_Object_ObjBirdFlying_Create_0", StandIn_UnitKindCreate),
    Code("kzl_Object_ObjBobcat_Create_0", StandIn_UnitKindCreate),
    Code("kzl_Object_ObjBovini_Create_0", StandIn_UnitKindCreate),
    Code("kzl_Object_ObjCat_Create_0", StandIn_UnitKindCreate),
    Code("kzl_Object_ObjCompactPrey_Create_0", StandIn_UnitKindCreate),
    Code("kzl_Object_ObjDeer_Create_0", StandIn_UnitKindCreate),
    Code("kzl_Object_ObjDogWild_Create_0", StandIn_UnitKindCreate),
    Code("kzl_Object_ObjDogDomestic_Create_0", StandIn_UnitKindCreate),
    Code("kzl_Object_ObjEagle_Create_0", StandIn_UnitKindCreate),
    Code("kzl_Object_ObjEgg_Create_0", StandIn_UnitKindCreate),
    Code("kzl_Object_ObjExitPort_Create_0", StandIn_UnitKindCreate),
    Code("kzl_Object_ObjFowl_Create_0", StandIn_UnitKindCreate),
    Code("kzl_Object_ObjFox_Create_0", StandIn_UnitKindCreate),
    Code("kzl_Object_ObjFruit_Create_0", StandIn_UnitKindCreate),
    Code("kzl_Object_ObjGoat_Create_0", StandIn_UnitKindCreate),
    Code("kzl_Object_ObjGrizzly_Create_0", StandIn_UnitKindCreate),
    Code("kzl_Object_ObjHog_Create_0", StandIn_UnitKindCreate),
    Code("kzl_Object_ObjHuman_Create_0", StandIn_UnitKindCreate),
    Code("kzl_Object_ObjLargedeer_Create_0", StandIn_UnitKindCreate),
    Code("kzl_Object_ObjMiniPrey_Create_0", StandIn_UnitKindCreate),
    Code("kzl_Object_ObjOwl_Create_0", StandIn_UnitKindCreate),
    Code("kzl_Object_ObjPond_Create_0", StandIn_UnitKindCreate),
    Code("kzl_Object_ObjPowerup_Create_0", StandIn_UnitKindCreate),
    Code("kzl_Object_ObjPuma_Create_0", StandIn_UnitKindCreate),
    Code("kzl_Object_ObjRabbit_Create_0", StandIn_UnitKindCreate),
    Code("kzl_Object_ObjRaccoon_Create_0", StandIn_UnitKindCreate),
    Code("kzl_Object_ObjSmallPrey_Create_0", StandIn_UnitKindCreate),
    Code("kzl_Object_ObjSnake_Create_0", StandIn_UnitKindCreate),
    Code("kzl_Object_ObjVegi_Create_0", StandIn_UnitKindCreate),
    Code("kzl_Object_ObjVegiCrop_Create_0", StandIn_UnitKindCreate),
    Code("kzl_Object_ObjVegiFlower_Create_0", StandIn_UnitKindCreate),
    Code("kzl_Object_ObjWeasel_Create_0", StandIn_UnitKindCreate),
    Code("kzl_Object_ObjWolf_Create_0", StandIn_UnitKindCreate),
    Code("kzl_Object_ObjInvisiblePond_Create_0", StandIn_UnitKindCreate),
    Code("kzl_Object_ObjTransPort_Create_0", StandIn_UnitKindCreate),
    // The player's control input, and a stand-in for the inventory tokens it uses.
    Script("kzl_Script_GetPerspective", kzl_Script_GetPerspective),
    Script("kzl_Script_GetPlayerDrift", kzl_Script_GetPlayerDrift),
    Script("kzl_Script_GetPlayerKbGamepad", kzl_Script_GetPlayerKbGamepad),
    Script("kzl_Script_GetPlayerMouse", kzl_Script_GetPlayerMouse),
    Script("kzl_Script_InventoryConsumeToken", kzl_Script_InventoryConsumeToken),
    // The board's markers: the abstract food-web markers, the player gate and the small portal.
    Code("kzl_Object_ObjAbstractComp_PreCreate_0", kzl_Object_ObjAbstractComp_PreCreate_0),
    Code("kzl_Object_ObjAbstractComp_Create_0", kzl_Object_ObjAbstractComp_Create_0),
    Code("kzl_Object_ObjAbstractComp_Step_1", AbstractMarker_Idle),
    Code("kzl_Object_ObjAbstractComp_Step_0", AbstractMarker_Idle),
    Code("kzl_Object_ObjAbstractComp_Step_2", AbstractMarker_Idle),
    Code("kzl_Object_ObjAbstractComp_Draw_0", AbstractMarker_Idle),
    Code("kzl_Object_ObjAbstractPred_PreCreate_0", kzl_Object_ObjAbstractPred_PreCreate_0),
    Code("kzl_Object_ObjAbstractPred_Create_0", kzl_Object_ObjAbstractPred_Create_0),
    Code("kzl_Object_ObjAbstractPred_Step_1", AbstractMarker_Idle),
    Code("kzl_Object_ObjAbstractPred_Step_0", AbstractMarker_Idle),
    Code("kzl_Object_ObjAbstractPred_Step_2", AbstractMarker_Idle),
    Code("kzl_Object_ObjAbstractPred_Draw_0", AbstractMarker_Idle),
    Code("kzl_Object_ObjAbstractPrey_PreCreate_0", kzl_Object_ObjAbstractPrey_PreCreate_0),
    Code("kzl_Object_ObjAbstractPrey_Create_0", kzl_Object_ObjAbstractPrey_Create_0),
    Code("kzl_Object_ObjAbstractPrey_Step_1", AbstractMarker_Idle),
    Code("kzl_Object_ObjAbstractPrey_Step_0", AbstractMarker_Idle),
    Code("kzl_Object_ObjAbstractPrey_Step_2", AbstractMarker_Idle),
    Code("kzl_Object_ObjAbstractPrey_Draw_0", AbstractMarker_Idle),
    Code("kzl_Object_ObjPlayerGate_PreCreate_0", kzl_Object_ObjPlayerGate_PreCreate_0),
    Code("kzl_Object_ObjPlayerGate_Create_0", kzl_Object_ObjPlayerGate_Create_0),
    Code("kzl_Object_ObjPlayerGate_Destroy_0", kzl_Object_ObjPlayerGate_Destroy_0),
    Code("kzl_Object_ObjSmallPortal_PreCreate_0", kzl_Object_ObjSmallPortal_PreCreate_0),
    Code("kzl_Object_ObjSmallPortal_Create_0", kzl_Object_ObjSmallPortal_Create_0),
    Code("kzl_Object_ObjSmallPortal_Destroy_0", kzl_Object_ObjSmallPortal_Destroy_0),
    // The frame-rate display and the theme-colour file.
    Code("kzl_Object_ObjFps_PreCreate_0", kzl_Object_ObjFps_PreCreate_0),
    Code("kzl_Object_ObjFps_Create_0", kzl_Object_ObjFps_Create_0),
    Code("kzl_Object_ObjFps_Step_1", kzl_Object_ObjFps_Step_1),
    Code("kzl_Object_ObjFps_Draw_0", kzl_Object_ObjFps_Draw_0),
    Code("kzl_Object_ObjFps_Draw_73", kzl_Object_ObjFps_Draw_73),
    Code("kzl_Object_ObjFps_Destroy_0", kzl_Object_ObjFps_Destroy_0),
    Code("kzl_Object_ObjFps_Other_3", kzl_Object_ObjFps_Other_3),
    Script("kzl_Script_WriteCfgThemeColors", kzl_Script_WriteCfgThemeColors),
    // The units' debug displays, and a stand-in for the frame-rate line.
    Script("kzl_Script_DisplayUnitDebugInfo", kzl_Script_DisplayUnitDebugInfo),
    Script("kzl_Script_DisplayUnitGrid", kzl_Script_DisplayUnitGrid),
    Script("kzl_Script_DisplayFps", kzl_Script_DisplayFps),
    // The state executors and the predator and prey signals.
    Script("kzl_Script_ExecINACTIVEState", kzl_Script_ExecINACTIVEState),
    Script("kzl_Script_ExecNPCSourceState", kzl_Script_ExecNPCSourceState),
    Script("kzl_Script_ExecTriggerGrabberState", kzl_Script_ExecTriggerGrabberState),
    Script("kzl_Script_GetSignalNPCPredPrey", kzl_Script_GetSignalNPCPredPrey),
    Script("kzl_Script_GetSignalPlayerPredPrey", kzl_Script_GetSignalPlayerPredPrey),
    Script("kzl_Script_script513", kzl_Script_script513),
    Script("kzl_Script_script517", kzl_Script_script517),
    // The main controller's end-of-step check, game end, alarms and gamepad events, with the stand-ins they call.
    Script("kzl_Script_MainDestroy", kzl_Script_MainDestroy),
    Script("kzl_Script_MainSetStats", kzl_Script_MainSetStats),
    Script("kzl_Script_MainStepEndCheckGame", kzl_Script_MainStepEndCheckGame),
    Code("kzl_Object_ObjMain_Step_2", kzl_Object_ObjMain_Step_2),
    Code("kzl_Object_ObjMain_Other_3", kzl_Object_ObjMain_Other_3),
    Code("kzl_Object_ObjMain_Destroy_0", kzl_Object_ObjMain_Destroy_0),
    Code("kzl_Object_ObjMain_Alarm_0", kzl_Object_ObjMain_Alarm_0),
    Code("kzl_Object_ObjMain_Alarm_1", kzl_Object_ObjMain_Alarm_1),
    Code("kzl_Object_ObjMain_Alarm_2", kzl_Object_ObjMain_Alarm_2),
    Code("kzl_Object_ObjMain_Other_75", kzl_Object_ObjMain_Other_75),
    Script("kzl_Script_CleanupLevel", kzl_Script_CleanupLevel),
    Script("kzl_Script_RoomGoto", kzl_Script_RoomGoto),
    Script("kzl_Script_vstick_reset", kzl_Script_vstick_reset),
    // Unit drawing and the vital bars, with stand-ins for the drawing helpers they call.
    Script("kzl_Script_BlockDecoDraw", kzl_Script_BlockDecoDraw),
    Script("kzl_Script_DrawUnitGhost", kzl_Script_DrawUnitGhost),
    Script("kzl_Script_UnitDraw", kzl_Script_UnitDraw),
    Script("kzl_Script_DisplayNPCHPs", kzl_Script_DisplayNPCHPs),
    Script("kzl_Script_DisplayUnitHPStats", kzl_Script_DisplayUnitHPStats),
    Script("kzl_Script_DrawHealthBar", kzl_Script_DrawHealthBar),
    Script("kzl_Script_DrawHP", kzl_Script_DrawHP),
    Script("kzl_Script_DrawSetColorExt", kzl_Script_DrawSetColorExt),
    Script("kzl_Script_DrawHealthbarCircular", kzl_Script_DrawHealthbarCircular),
    Script("kzl_Script_DrawSpriteOutline", kzl_Script_DrawSpriteOutline),
    // The NPC path step and its move targets, and a stand-in for the board's cell of a coordinate.
    Script("kzl_Script_UnitStepNPCMoveCritical", kzl_Script_UnitStepNPCMoveCritical),
    Script("kzl_Script_UnitStepNPCMoveNonCritical", kzl_Script_UnitStepNPCMoveNonCritical),
    Script("kzl_Script_UnitStepNPCMoveRandom", kzl_Script_UnitStepNPCMoveRandom),
    Script("kzl_Script_UnitStepNPCSpeed", kzl_Script_UnitStepNPCSpeed),
    Script("kzl_Script_GetGridXY", kzl_Script_GetGridXY),
    // How long an NPC keeps fleeing from or chasing the player's animal.
    Script("kzl_Script_ResetNPCForcedPause", kzl_Script_ResetNPCForcedPause),
    Script("kzl_Script_UnitStepNPCForcedPause", kzl_Script_UnitStepNPCForcedPause),
    // The NPC state machine.
    Script("kzl_Script_UnitStepNPC", kzl_Script_UnitStepNPC),
    // The player's animal's movement: its path step, its own choice of target, the power-up tokens it uses by
    // itself and its step logic.
    Script("kzl_Script_UnitStepPlayerSpeed", kzl_Script_UnitStepPlayerSpeed),
    Script("kzl_Script_UnitStepPlayerAutoMove", kzl_Script_UnitStepPlayerAutoMove),
    Script("kzl_Script_UnitStepPlayerPowerupTrig", kzl_Script_UnitStepPlayerPowerupTrig),
    Script("kzl_Script_UnitStepPlayer", kzl_Script_UnitStepPlayer),
};

}  // namespace

std::span<const CompiledFunction> GameCode_Written() { return kCompiledFunctions; }

void Code_GetCompiledLink(CompiledCodeLink* link) {
    static const std::vector<CompiledFunction> table = GameCode_OrderTable(kCompiledFunctions);
    *link = CompiledCodeLink{nullptr,
                             0,
                             var::kSlotCount,
                             var::kSlotCount,
                             static_cast<int32_t>(table.size()),
                             GameVariables(),
                             kzl::BuiltinSlots(),
                             table.data(),
                             &ScriptTraceHead};
}
