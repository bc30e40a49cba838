#include "game/pathfinding/grid_search.h"

#include "ds/ds_entry_points.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/pathfinding/grid_search_in_place.h"
#include "game/pathfinding/path_finder_grid.h"
#include "game/pathfinding/path_finder_neighbours.h"
#include "game/pathfinding/search_frontier.h"
#include "game/shell/game_log.h"
#include "game/utility/logic_helpers.h"

namespace path_search {

namespace {

using kzl::Value;

// The map a global names when it still names one, emptied; else a new map, which the global then names.
Value OwnGlobalMap(kzl::Scope& s, var::Slot slot) {
    const Value map = s.Global(slot);
    if (fn::ds_exists(s, map, kDsTypeMap)) {
        fn::ds_map_clear(s, map);
        return map;
    }
    const Value created = fn::ds_map_create(s);
    s.Global(slot) = created;
    return created;
}

// One call of a grid search: its frontier and maps, expanded until the goal comes off the frontier, the frontier runs
// empty or the budget is spent.
class GridSearchRun {
public:
    GridSearchRun(kzl::Scope& s, const GridSearch& search)
        : m_s(s),
          m_search(search),
          m_width(search.cellsByWidth ? fn::ds_grid_width(s, search.grid) : Value(0)),
          m_frontier(s, search.order != SearchOrder::BreadthFirst) {}

    Value Run() {
        m_frontier.Add(m_search.start, 0);
        if (m_search.inGlobalMaps) {
            m_cameFrom = OwnGlobalMap(m_s, var::CameFromMap);
            m_costs = OwnGlobalMap(m_s, var::CostSoFarMap);
        } else {
            m_cameFrom = fn::ds_map_create(m_s);
            if (m_search.Priced()) m_costs = fn::ds_map_create(m_s);
        }
        fn::ds_map_set(m_s, m_cameFrom, m_search.start, m_search.start);
        if (m_search.Priced()) fn::ds_map_set(m_s, m_costs, m_search.start, 0);
        const bool limited = m_search.budget != 0;
        InPlaceOutcome found;
        // Two globals naming one map would interleave both maps' entries: only this run follows that.
        const bool inPlace = m_search.Priced() && m_cameFrom != m_costs && SearchInPlace(m_s, m_search, found);
        const bool reached = inPlace ? Keep(found) : Search(limited);
        const Value result = Result();
        if (limited && !reached) WarnGivingUp();
        return result;
    }

private:
    // Whether the goal came off the frontier.
    bool Search(bool limited) {
        while (!m_frontier.Empty()) {
            const Value current = m_frontier.Take();
            if (m_search.order == SearchOrder::BreadthFirst) m_s.Self(var::current) = current;
            if (current == m_search.goal) return true;
            Expand(current);
            // Tested only between expansions: a search may examine up to eight neighbours past its budget.
            if (limited && m_examined > m_search.budget) break;
        }
        return false;
    }

    // Leaves what the in-place run found where this run would have left it: the debug log's warnings, the map that is
    // answered (the other is destroyed unread), the calling instance's i and priority, the count of examinations.
    bool Keep(const InPlaceOutcome& found) {
        for (int32_t k = 0; k < found.zeroNumeratorWarnings; ++k) kzl::CallScript(m_s, kzl_Script_GetMod, 0, m_width);
        const bool costs = static_cast<bool>(m_search.returnCosts);
        const int32_t answered = Value_GetInt32((costs ? m_costs : m_cameFrom).Raw());
        const double* values = costs ? found.costs.data() : found.cameFrom.data();
        // The start, first in the list, is in the map already; every other cell reached is new to it.
        DsMap_SetRealsFast(answered, static_cast<int32_t>(found.cells.size()), found.cells.data(), values, 1);
        if (found.keptIndex) m_s.Self(var::i) = found.index;
        if (found.keptPriority) m_s.Self(var::priority) = found.priority;
        m_examined = found.examined;
        return found.reachedGoal;
    }

    Value Column(const Value& cell) {
        if (m_search.cellsByWidth) return kzl::CallScript(m_s, kzl_Script_GetMod, cell, m_width);
        return kzl::CallScript(m_s, kzl_Script_path_finder_grid_cell_get_x, m_search.grid, cell);
    }
    Value Row(const Value& cell) {
        if (m_search.cellsByWidth) return fn::floor(m_s, cell / m_width);
        return kzl::CallScript(m_s, kzl_Script_path_finder_grid_cell_get_y, m_search.grid, cell);
    }

    // The `_general` searches choose the list afresh for every cell they expand.
    Value Neighbours(const Value& x, const Value& y) {
        bool constrained = m_search.directions == SearchDirections::FourConstrained;
        bool eight = m_search.directions == SearchDirections::Eight;
        if (m_search.directions == SearchDirections::Chosen) {
            constrained = static_cast<bool>(fn::ds_exists(m_s, m_search.constraints, kDsTypeMap));
            eight = m_search.eightDirections != 0;
        }
        if (constrained) {
            return kzl::CallScript(m_s,
                                   eight ? kzl_Script_path_finder_grid_neighbours_directional_constraints_8
                                         : kzl_Script_path_finder_grid_neighbours_directional_constraints,
                                   m_search.grid, x, y, m_search.constraints);
        }
        return kzl::CallScript(
            m_s, eight ? kzl_Script_path_finder_grid_8_neighbours : kzl_Script_path_finder_grid_neighbours,
            m_search.grid, x, y);
    }

    // Breadth-first, greedy and A* count the neighbours in the calling instance's i, Dijkstra in a local.
    void Expand(const Value& current) {
        const Value x = Column(current);
        const Value y = Row(current);
        const Value list = Neighbours(x, y);
        const Value size = fn::ds_list_size(m_s, list);
        const bool keepsIndex = m_search.order != SearchOrder::Dijkstra;
        Value i = 0;
        for (;; i += 1) {
            if (keepsIndex) m_s.Self(var::i) = i;
            if (!(i < size)) break;
            m_examined += 1;
            const Value next = fn::ds_list_find_value(m_s, list, i);
            if (m_search.order == SearchOrder::BreadthFirst) m_s.Self(var::next) = next;
            if (m_search.Priced()) {
                ExamineCost(current, x, y, next);
            } else {
                ExamineFirstReach(current, next);
            }
        }
        fn::ds_list_destroy(m_s, list);
    }

    // A cell is entered once, from the cell whose expansion reached it first.
    void ExamineFirstReach(const Value& current, const Value& next) {
        if (fn::ds_map_exists(m_s, m_cameFrom, next)) return;
        Value priority = 0;
        if (m_search.order == SearchOrder::Greedy) {
            priority = kzl::CallScript(m_s, kzl_Script_heuristic, m_search.grid, m_search.goal, next);
            m_s.Self(var::priority) = priority;
        }
        m_frontier.Add(next, priority);
        fn::ds_map_set(m_s, m_cameFrom, next, current);
    }

    // A cell reached again more cheaply takes the new cost and predecessor and goes on the frontier again (its older
    // entry stays); an equal cost, within the comparison epsilon, keeps the route found first.
    void ExamineCost(const Value& current, const Value& x, const Value& y, const Value& next) {
        const bool dijkstra = m_search.order == SearchOrder::Dijkstra;
        Value newCost = fn::ds_map_find_value(m_s, m_costs, current);
        if (m_search.stepDirection != StepDirection::Ignored) {
            newCost = DirectionalWeight(current, x, y, next) + newCost;
        }
        newCost = newCost + kzl::CallScript(m_s,
                                            dijkstra ? kzl_Script_path_finder_grid_cell_weight
                                                     : kzl_Script_path_finder_grid_cell_get_weight,
                                            m_search.weights, next);
        if (dijkstra) m_s.Self(var::new_cost) = newCost;
        if (fn::ds_map_exists(m_s, dijkstra ? m_costs : m_cameFrom, next) &&
            !(newCost < fn::ds_map_find_value(m_s, m_costs, next))) {
            return;
        }
        fn::ds_map_set(m_s, m_costs, next, newCost);
        Value priority = newCost;
        if (!dijkstra) {
            priority = kzl::CallScript(m_s, kzl_Script_heuristic, m_search.grid, m_search.goal, next) + newCost;
            m_s.Self(var::priority) = priority;
        }
        m_frontier.Add(next, priority);
        fn::ds_map_set(m_s, m_cameFrom, next, current);
    }

    // The directional weight grid's value for the step's direction, or 0 as the search's rule says. The `_general`
    // searches work out current's column and row afresh for each step; the others use those of the expansion.
    Value DirectionalWeight(const Value& current, const Value& x, const Value& y, const Value& next) {
        const bool general = m_search.stepDirection == StepDirection::WhileGridExists;
        const Value currentX = general ? Column(current) : x;
        const Value currentY = general ? Row(current) : y;
        const Value nextX = Column(next);
        const Value nextY = Row(next);
        if (m_search.stepDirection == StepDirection::UnlessNone && m_search.directionalWeights == -4) return 0;
        const Value direction = fn::point_direction(m_s, currentX, currentY, nextX, nextY);
        if (general && !fn::ds_exists(m_s, m_search.directionalWeights, kDsTypeGrid)) return 0;
        const Value dx = fn::sign(m_s, fn::lengthdir_x(m_s, 1, direction));
        const Value dy = fn::sign(m_s, fn::lengthdir_y(m_s, 1, direction));
        return fn::ds_grid_get(m_s, m_search.directionalWeights, dx + 1, dy + 1);
    }

    // The selected map; the other is destroyed, and a global that named it is made to name none, so that a later
    // search cannot take a map that has since been given the same handle.
    Value Result() {
        if (!m_search.Priced()) return m_cameFrom;
        const bool costs = static_cast<bool>(m_search.returnCosts);
        fn::ds_map_destroy(m_s, costs ? m_cameFrom : m_costs);
        if (m_search.inGlobalMaps) m_s.Global(costs ? var::CameFromMap : var::CostSoFarMap) = -4;
        return costs ? m_costs : m_cameFrom;
    }

    // Who gave up, after how many examinations, and the top-left pixels of the start and goal cells on the board.
    void WarnGivingUp() {
        if (!static_cast<bool>(Value(m_s.Global(var::Diagn)))) return;
        const Value board = m_s.Global(var::BlockGrid);
        const auto pixelX = [&](const Value& cell) {
            return kzl::CallScript(m_s, kzl_Script_path_finder_grid_cell_get_x, board, cell) * 32;
        };
        const auto pixelY = [&](const Value& cell) {
            return kzl::CallScript(m_s, kzl_Script_path_finder_grid_cell_get_y, board, cell) * 32;
        };
        const Value startX = pixelX(m_search.start);
        const Value startY = pixelY(m_search.start);
        const Value goalX = pixelX(m_search.goal);
        const Value goalY = pixelY(m_search.goal);
        kzl::CallScript(m_s, kzl_Script_WLog, "DIAGN: A* Path Fail",
                        fn::object_get_name(m_s, m_s.Var(builtin_var::object_index)), " Id:",
                        m_s.Var(builtin_var::id), Value("Stat=") + fn::string(m_s, m_examined), "Start XY:", startX,
                        startY, "Goal XY:", goalX, goalY);
    }

    kzl::Scope& m_s;
    const GridSearch& m_search;
    const Value m_width;
    Frontier m_frontier;
    Value m_cameFrom;
    Value m_costs;
    Value m_examined = 0;
};

}  // namespace

Value SearchGrid(kzl::Scope& s, const GridSearch& search) { return GridSearchRun(s, search).Run(); }

}  // namespace path_search
