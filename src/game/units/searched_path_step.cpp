/*
 * Maps the unit's cell and the goal to cell ids, runs the weighted search between them and turns
 * the way found into a direction for the unit. The search result is first asked whether it reaches
 * the goal, and the way is built after a yes.
 */
#include "game/units/searched_path_step.h"

#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/pathfinding/path_finder_grid.h"
#include "game/pathfinding/path_finder_results.h"
#include "game/pathfinding/path_finder_weighted_search.h"
#include "game/units/unit_codes.h"

using kzl::Value;

namespace searched_path_step {

bool AimAlongSearchedPath(kzl::Scope& s, const Value& cx, const Value& cy, const Value& gx, const Value& gy) {
    const Value board = s.Global(var::BlockGrid);
    const Value start = kzl::CallScript(s, kzl_Script_path_finder_grid_cell_get_id, board, cx, cy);
    const Value goal = kzl::CallScript(s, kzl_Script_path_finder_grid_cell_get_id, board, gx, gy);
    const Value weights = Value(s.Self(var::_NPCEnableDiag)) ? Value(s.Global(var::MoveWeightDiag))
                                                              : Value(s.Global(var::MoveWeightOrtho));
    const Value cameFrom = kzl::CallScript(s, kzl_Script_path_finder_a_star_search_8d_weighted, board,
                                           s.Global(var::WeightGrid), start, goal, 0, weights);
    if (!kzl::CallScript(s, kzl_Script_path_finder_can_reach_goal, cameFrom, start, goal)) return false;
    const Value path = kzl::CallScript(s, kzl_Script_path_finder_path_to_goal, cameFrom, start, goal);
    if (!fn::ds_exists(s, path, unit::kListKind)) return true;
    if (fn::ds_list_size(s, path) > 1) {
        // Index 0 is the first cell of the way, so index 1 is the cell to enter next.
        const Value next = fn::ds_list_find_value(s, path, 1);
        const Value nextX = kzl::CallScript(s, kzl_Script_path_finder_grid_cell_get_x, board, next) * unit::kCell;
        const Value nextY = kzl::CallScript(s, kzl_Script_path_finder_grid_cell_get_y, board, next) * unit::kCell;
        // The sign drops the distance: a target at 128 with the unit at 100 gives 1, and equal
        // coordinates give 0.
        s.SetVar(builtin_var::hspeed, fn::sign(s, nextX - s.Var(builtin_var::x)));
        s.SetVar(builtin_var::vspeed, fn::sign(s, nextY - s.Var(builtin_var::y)));
    }
    // Lists are not garbage collected, so this one is freed after its last use.
    fn::ds_list_destroy(s, path);
    return true;
}

}  // namespace searched_path_step
