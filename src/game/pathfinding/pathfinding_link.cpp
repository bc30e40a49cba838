// The pathfinding area's rows of the game's link: each compiled function beside the code record it answers.
#include "game/link_rows.h"

#include "game/pathfinding/grid_occupancy.h"
#include "game/pathfinding/maze_generation.h"
#include "game/pathfinding/node_graph.h"
#include "game/pathfinding/node_graph_drawing.h"
#include "game/pathfinding/node_graph_search.h"
#include "game/pathfinding/path_finder_demo.h"
#include "game/pathfinding/path_finder_grid.h"
#include "game/pathfinding/path_finder_neighbours.h"
#include "game/pathfinding/path_finder_results.h"
#include "game/pathfinding/path_finder_searches.h"
#include "game/pathfinding/path_finder_weighted_search.h"

// Hands out a view of one constant table. Repeated calls view the same storage, so a holder may
// keep the span but cannot change a row through it.
std::span<const CompiledFunction> PathfindingLink_Rows() {
    // The span does not own the rows: without static they would end with the call and leave it
    // dangling. As constexpr, a row can hold only values known at compile time.
    static constexpr CompiledFunction kRows[] = {
        // Path-finding grid.
        SCRIPT_ROW(kzl_Script_heuristic),
        SCRIPT_ROW(kzl_Script_path_finder_directional_weight_grid_declare),
        SCRIPT_ROW(kzl_Script_path_finder_grid_cell_get_id),
        SCRIPT_ROW(kzl_Script_path_finder_grid_cell_get_weight),
        SCRIPT_ROW(kzl_Script_path_finder_grid_cell_get_x),
        SCRIPT_ROW(kzl_Script_path_finder_grid_cell_get_y),
        SCRIPT_ROW(kzl_Script_path_finder_grid_cell_passable),
        SCRIPT_ROW(kzl_Script_path_finder_grid_cell_set_wall),
        SCRIPT_ROW(kzl_Script_path_finder_grid_cell_weight),
        SCRIPT_ROW(kzl_Script_path_finder_grid_declare),
        SCRIPT_ROW(kzl_Script_path_finder_grid_in_bounds),
        SCRIPT_ROW(kzl_Script_path_finder_grid_instance_set_as_wall),
        SCRIPT_ROW(kzl_Script_path_finder_grid_instance_set_as_wall_region),
        SCRIPT_ROW(kzl_Script_path_finder_grid_populate_weights),
        SCRIPT_ROW(kzl_Script_path_finder_instance_get_cell),
        // Neighbours and direction constraints.
        SCRIPT_ROW(kzl_Script_path_finder_cell_directional_constraints_create),
        SCRIPT_ROW(kzl_Script_path_finder_cell_directional_constraints_set),
        SCRIPT_ROW(kzl_Script_path_finder_cell_directional_constraints_set_ext),
        SCRIPT_ROW(kzl_Script_path_finder_grid_8_neighbours),
        SCRIPT_ROW(kzl_Script_path_finder_grid_neighbours),
        SCRIPT_ROW(kzl_Script_path_finder_grid_neighbours_directional_constraints),
        SCRIPT_ROW(kzl_Script_path_finder_grid_neighbours_directional_constraints_8),
        // Search results and paths.
        SCRIPT_ROW(kzl_Script_ds_list_print_to_console),
        SCRIPT_ROW(kzl_Script_ds_list_reverse),
        SCRIPT_ROW(kzl_Script_path_finder_can_reach_goal),
        SCRIPT_ROW(kzl_Script_path_finder_list_to_path),
        SCRIPT_ROW(kzl_Script_path_finder_path_to_goal),
        // Weighted eight-direction search.
        SCRIPT_ROW(kzl_Script_path_finder_a_star_search_8d_weighted),
        SCRIPT_ROW(kzl_Script_path_finder_dijkstra_search_8d_weighted),
        // Grid occupancy from instances.
        SCRIPT_ROW(kzl_Script_path_finder_grid_instance_set_as_index),
        // Grid search family.
        SCRIPT_ROW(kzl_Script_path_finder_a_star_search),
        SCRIPT_ROW(kzl_Script_path_finder_a_star_search_8d),
        SCRIPT_ROW(kzl_Script_path_finder_a_star_search_general),
        SCRIPT_ROW(kzl_Script_path_finder_a_star_search_tile_constraint),
        SCRIPT_ROW(kzl_Script_path_finder_breadth_first_search),
        SCRIPT_ROW(kzl_Script_path_finder_breadth_first_search_8d),
        SCRIPT_ROW(kzl_Script_path_finder_breadth_first_search_general),
        SCRIPT_ROW(kzl_Script_path_finder_breadth_first_search_tile_constraint),
        SCRIPT_ROW(kzl_Script_path_finder_dijkstra_search),
        SCRIPT_ROW(kzl_Script_path_finder_dijkstra_search_8d),
        SCRIPT_ROW(kzl_Script_path_finder_dijkstra_search_general),
        SCRIPT_ROW(kzl_Script_path_finder_dijkstra_search_tile_constraint),
        SCRIPT_ROW(kzl_Script_path_finder_greedy_first_search),
        SCRIPT_ROW(kzl_Script_path_finder_greedy_first_search_8d),
        SCRIPT_ROW(kzl_Script_path_finder_greedy_first_search_general),
        SCRIPT_ROW(kzl_Script_path_finder_greedy_first_search_tile_constraint),
        // Node-graph path finder.
        SCRIPT_ROW(kzl_Script_node_heuristic),
        SCRIPT_ROW(kzl_Script_pathfinder_node_a_star_search),
        SCRIPT_ROW(kzl_Script_pathfinder_node_add_connected_costs),
        SCRIPT_ROW(kzl_Script_pathfinder_node_add_connections),
        SCRIPT_ROW(kzl_Script_pathfinder_node_add_type_cost),
        SCRIPT_ROW(kzl_Script_pathfinder_node_breadth_first_search),
        SCRIPT_ROW(kzl_Script_pathfinder_node_closest_to_point),
        SCRIPT_ROW(kzl_Script_pathfinder_node_create),
        SCRIPT_ROW(kzl_Script_pathfinder_node_create_type_map),
        SCRIPT_ROW(kzl_Script_pathfinder_node_dijkstra_search),
        SCRIPT_ROW(kzl_Script_pathfinder_node_get_connections),
        SCRIPT_ROW(kzl_Script_pathfinder_node_get_costs),
        SCRIPT_ROW(kzl_Script_pathfinder_node_get_type_cost),
        SCRIPT_ROW(kzl_Script_pathfinder_node_greedy_first_search),
        SCRIPT_ROW(kzl_Script_pathfinder_node_list_to_path),
        SCRIPT_ROW(kzl_Script_pathfinder_node_set_node_size),
        // Maze generation.
        SCRIPT_ROW(kzl_Script_maze_generate),
        // Path-finder demonstration.
        SCRIPT_ROW(kzl_Script_demo_path_finder_draw_costs),
        SCRIPT_ROW(kzl_Script_demo_path_finder_grid_define),
        SCRIPT_ROW(kzl_Script_demo_path_finder_grid_define_constrained),
        SCRIPT_ROW(kzl_Script_demo_path_finder_grid_draw),
        SCRIPT_ROW(kzl_Script_demo_path_finder_grid_draw_outline),
        SCRIPT_ROW(kzl_Script_demo_path_finder_grid_draw_paths),
        SCRIPT_ROW(kzl_Script_demo_path_finder_grid_draw_true_path),
        // Node-graph debug drawing.
        SCRIPT_ROW(kzl_Script_pathfinder_node_debug_draw_connection_costs),
        SCRIPT_ROW(kzl_Script_pathfinder_node_debug_draw_connections),
        SCRIPT_ROW(kzl_Script_pathfinder_node_debug_draw_node_numbers),
        SCRIPT_ROW(kzl_Script_pathfinder_node_debug_draw_nodes),
        SCRIPT_ROW(kzl_Script_pathfinder_node_highlight_path),
    };
    // The array converts to a span that takes its length from the array's type, so adding or
    // removing a row needs no count changed.
    return kRows;
}
