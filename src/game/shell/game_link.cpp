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
#include "game/shell/code_list.h"
#include "game/game_variables.h"
#include "game/pathfinding/node_graph.h"
#include "game/pathfinding/node_graph_drawing.h"
#include "game/pathfinding/node_graph_search.h"
#include "game/pathfinding/path_finder_grid.h"
#include "game/pathfinding/path_finder_neighbours.h"
#include "game/pathfinding/path_finder_results.h"
#include "game/shell/game_log.h"
#include "game/utility/csv_tables.h"
#include "game/utility/ds_helpers.h"
#include "game/utility/logic_helpers.h"
#include "game/utility/random_helpers.h"
#include "game/utility/text_helpers.h"
#include "game/utility/time_helpers.h"

namespace {

constexpr CompiledFunction Script(const char* name, CompiledScript script) { return {name, nullptr, script}; }

constexpr std::array kCompiledFunctions = {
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
    // CSV tables.
    Script("kzl_Script_CsvExample", kzl_Script_CsvExample),
    Script("kzl_Script_CsvLoad", kzl_Script_CsvLoad),
    Script("kzl_Script_CSVPrint", kzl_Script_CSVPrint),
    Script("kzl_Script_CsvSave", kzl_Script_CsvSave),
    // Game log.
    Script("kzl_Script_DLog", kzl_Script_DLog),
    Script("kzl_Script_ELog", kzl_Script_ELog),
    Script("kzl_Script_GetFormattedLog", kzl_Script_GetFormattedLog),
    Script("kzl_Script_ILog", kzl_Script_ILog),
    Script("kzl_Script_SaveLogOnFile", kzl_Script_SaveLogOnFile),
    Script("kzl_Script_TLog", kzl_Script_TLog),
    Script("kzl_Script_WLog", kzl_Script_WLog),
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
    // Node-graph debug drawing.
    Script("kzl_Script_pathfinder_node_debug_draw_connection_costs",
           kzl_Script_pathfinder_node_debug_draw_connection_costs),
    Script("kzl_Script_pathfinder_node_debug_draw_connections", kzl_Script_pathfinder_node_debug_draw_connections),
    Script("kzl_Script_pathfinder_node_debug_draw_node_numbers", kzl_Script_pathfinder_node_debug_draw_node_numbers),
    Script("kzl_Script_pathfinder_node_debug_draw_nodes", kzl_Script_pathfinder_node_debug_draw_nodes),
    Script("kzl_Script_pathfinder_node_highlight_path", kzl_Script_pathfinder_node_highlight_path),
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
