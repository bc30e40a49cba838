#include "game/pathfinding/path_finder_searches.h"

#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/pathfinding/path_finder_grid.h"
#include "game/pathfinding/path_finder_neighbours.h"
#include "game/pathfinding/search_frontier.h"
#include "game/utility/logic_helpers.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

enum class SearchOrder { BreadthFirst, Greedy, Dijkstra, AStar };
enum class SearchDirections { Four, Eight, FourConstrained, Chosen };

// One search, whichever script's arguments it came from. The handles a script does not take are -1 (none).
struct GridSearch {
    SearchOrder order = SearchOrder::BreadthFirst;
    SearchDirections directions = SearchDirections::Four;
    Value grid;
    Value weights = -1;
    Value start;
    Value goal;
    Value constraints = -1;
    Value directionalWeights = -1;
    Value eightDirections = 0;
    Value returnCosts = 0;
    bool inGlobalMaps = false;  // the plain A* keeps its maps in CameFromMap and CostSoFarMap

    bool Priced() const { return order == SearchOrder::Dijkstra || order == SearchOrder::AStar; }
};

// Breadth-first and greedy: grid, start, goal, then the constraint map (`_tile_constraint`) or the eight-direction
// flag and the constraint map (`_general`).
GridSearch FirstReachArguments(SearchOrder order, SearchDirections directions, int argc, TaggedValue** args) {
    GridSearch search;
    search.order = order;
    search.directions = directions;
    search.grid = Argument(argc, args, 0);
    search.start = Argument(argc, args, 1);
    search.goal = Argument(argc, args, 2);
    if (directions == SearchDirections::FourConstrained) search.constraints = Argument(argc, args, 3);
    if (directions == SearchDirections::Chosen) {
        search.eightDirections = Argument(argc, args, 3);
        search.constraints = Argument(argc, args, 4);
    }
    return search;
}

// Dijkstra and A*: grid, weight grid, start, goal, then the constraint map (`_tile_constraint`) or the directional
// weight grid, the constraint map and the eight-direction flag (`_general`), and last the result selector.
GridSearch CheapestRouteArguments(SearchOrder order, SearchDirections directions, int argc, TaggedValue** args) {
    GridSearch search;
    search.order = order;
    search.directions = directions;
    search.grid = Argument(argc, args, 0);
    search.weights = Argument(argc, args, 1);
    search.start = Argument(argc, args, 2);
    search.goal = Argument(argc, args, 3);
    int selector = 4;
    if (directions == SearchDirections::FourConstrained) search.constraints = Argument(argc, args, selector++);
    if (directions == SearchDirections::Chosen) {
        search.directionalWeights = Argument(argc, args, selector++);
        search.constraints = Argument(argc, args, selector++);
        search.eightDirections = Argument(argc, args, selector++);
    }
    search.returnCosts = Argument(argc, args, selector);
    return search;
}

// The map a global names when it still names one, emptied; else a new map, which the global then names.
Value OwnGlobalMap(kzl::Scope& s, var::Slot slot) {
    const Value map = s.Global(slot);
    if (fn::ds_exists(s, map, path_search::kDsTypeMap)) {
        fn::ds_map_clear(s, map);
        return map;
    }
    const Value created = fn::ds_map_create(s);
    s.Global(slot) = created;
    return created;
}

// One call of a grid search: its frontier and maps, expanded until the goal comes off the frontier or it runs empty.
class GridSearchRun {
public:
    GridSearchRun(kzl::Scope& s, const GridSearch& search)
        : m_s(s),
          m_search(search),
          // The three breadth-first searches with a fixed neighbour kind work cells out by a width read once.
          m_inlineCells(search.order == SearchOrder::BreadthFirst && search.directions != SearchDirections::Chosen),
          m_width(m_inlineCells ? fn::ds_grid_width(s, search.grid) : Value(0)),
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
        while (!m_frontier.Empty()) {
            const Value current = m_frontier.Take();
            if (m_search.order == SearchOrder::BreadthFirst) m_s.Self(var::current) = current;
            if (current == m_search.goal) break;
            Expand(current);
        }
        return Result();
    }

private:
    Value Column(const Value& cell) {
        return m_inlineCells ? kzl::CallScript(m_s, kzl_Script_GetMod, cell, m_width)
                             : kzl::CallScript(m_s, kzl_Script_path_finder_grid_cell_get_x, m_search.grid, cell);
    }
    Value Row(const Value& cell) {
        return m_inlineCells ? fn::floor(m_s, cell / m_width)
                             : kzl::CallScript(m_s, kzl_Script_path_finder_grid_cell_get_y, m_search.grid, cell);
    }

    // The `_general` searches choose the list afresh for every cell they expand.
    Value Neighbours(const Value& x, const Value& y) {
        bool constrained = m_search.directions == SearchDirections::FourConstrained;
        bool eight = m_search.directions == SearchDirections::Eight;
        if (m_search.directions == SearchDirections::Chosen) {
            constrained = static_cast<bool>(fn::ds_exists(m_s, m_search.constraints, path_search::kDsTypeMap));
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
            const Value next = fn::ds_list_find_value(m_s, list, i);
            if (m_search.order == SearchOrder::BreadthFirst) m_s.Self(var::next) = next;
            if (m_search.Priced()) {
                ExamineCost(current, next);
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
    void ExamineCost(const Value& current, const Value& next) {
        const bool dijkstra = m_search.order == SearchOrder::Dijkstra;
        Value newCost = fn::ds_map_find_value(m_s, m_costs, current);
        if (m_search.directions == SearchDirections::Chosen) newCost = DirectionalWeight(current, next) + newCost;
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

    // The directional weight grid's value for the step's direction, or 0 while no such grid exists.
    Value DirectionalWeight(const Value& current, const Value& next) {
        const Value currentX = Column(current);
        const Value currentY = Row(current);
        const Value nextX = Column(next);
        const Value nextY = Row(next);
        const Value direction = fn::point_direction(m_s, currentX, currentY, nextX, nextY);
        if (!fn::ds_exists(m_s, m_search.directionalWeights, path_search::kDsTypeGrid)) return 0;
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

    kzl::Scope& m_s;
    const GridSearch& m_search;
    const bool m_inlineCells;
    const Value m_width;
    path_search::Frontier m_frontier;
    Value m_cameFrom;
    Value m_costs;
};

Value SearchGrid(kzl::Scope& s, const GridSearch& search) { return GridSearchRun(s, search).Run(); }

Value GridFirstReach(kzl::Scope& s, SearchOrder order, SearchDirections directions, int argc, TaggedValue** args) {
    return SearchGrid(s, FirstReachArguments(order, directions, argc, args));
}

Value GridCheapestRoute(kzl::Scope& s, SearchOrder order, SearchDirections directions, int argc, TaggedValue** args) {
    return SearchGrid(s, CheapestRouteArguments(order, directions, argc, args));
}

}  // namespace

TaggedValue& kzl_Script_path_finder_breadth_first_search(CInstance* self, CInstance* other, TaggedValue& result,
                                                         int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_path_finder_breadth_first_search");
    return Return(result, GridFirstReach(s, SearchOrder::BreadthFirst, SearchDirections::Four, argc, args));
}

TaggedValue& kzl_Script_path_finder_breadth_first_search_8d(CInstance* self, CInstance* other, TaggedValue& result,
                                                            int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_path_finder_breadth_first_search_8d");
    return Return(result, GridFirstReach(s, SearchOrder::BreadthFirst, SearchDirections::Eight, argc, args));
}

TaggedValue& kzl_Script_path_finder_breadth_first_search_tile_constraint(CInstance* self, CInstance* other,
                                                                         TaggedValue& result, int argc,
                                                                         TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_path_finder_breadth_first_search_tile_constraint");
    return Return(result, GridFirstReach(s, SearchOrder::BreadthFirst, SearchDirections::FourConstrained, argc, args));
}

TaggedValue& kzl_Script_path_finder_breadth_first_search_general(CInstance* self, CInstance* other,
                                                                 TaggedValue& result, int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_path_finder_breadth_first_search_general");
    return Return(result, GridFirstReach(s, SearchOrder::BreadthFirst, SearchDirections::Chosen, argc, args));
}

TaggedValue& kzl_Script_path_finder_greedy_first_search(CInstance* self, CInstance* other, TaggedValue& result,
                                                        int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_path_finder_greedy_first_search");
    return Return(result, GridFirstReach(s, SearchOrder::Greedy, SearchDirections::Four, argc, args));
}

TaggedValue& kzl_Script_path_finder_greedy_first_search_8d(CInstance* self, CInstance* other, TaggedValue& result,
                                                           int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_path_finder_greedy_first_search_8d");
    return Return(result, GridFirstReach(s, SearchOrder::Greedy, SearchDirections::Eight, argc, args));
}

TaggedValue& kzl_Script_path_finder_greedy_first_search_tile_constraint(CInstance* self, CInstance* other,
                                                                        TaggedValue& result, int argc,
                                                                        TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_path_finder_greedy_first_search_tile_constraint");
    return Return(result, GridFirstReach(s, SearchOrder::Greedy, SearchDirections::FourConstrained, argc, args));
}

TaggedValue& kzl_Script_path_finder_greedy_first_search_general(CInstance* self, CInstance* other,
                                                                TaggedValue& result, int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_path_finder_greedy_first_search_general");
    return Return(result, GridFirstReach(s, SearchOrder::Greedy, SearchDirections::Chosen, argc, args));
}

TaggedValue& kzl_Script_path_finder_dijkstra_search(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                    TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_path_finder_dijkstra_search");
    return Return(result, GridCheapestRoute(s, SearchOrder::Dijkstra, SearchDirections::Four, argc, args));
}

TaggedValue& kzl_Script_path_finder_dijkstra_search_8d(CInstance* self, CInstance* other, TaggedValue& result,
                                                       int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_path_finder_dijkstra_search_8d");
    return Return(result, GridCheapestRoute(s, SearchOrder::Dijkstra, SearchDirections::Eight, argc, args));
}

TaggedValue& kzl_Script_path_finder_dijkstra_search_tile_constraint(CInstance* self, CInstance* other,
                                                                    TaggedValue& result, int argc,
                                                                    TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_path_finder_dijkstra_search_tile_constraint");
    return Return(result, GridCheapestRoute(s, SearchOrder::Dijkstra, SearchDirections::FourConstrained, argc, args));
}

TaggedValue& kzl_Script_path_finder_dijkstra_search_general(CInstance* self, CInstance* other, TaggedValue& result,
                                                            int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_path_finder_dijkstra_search_general");
    return Return(result, GridCheapestRoute(s, SearchOrder::Dijkstra, SearchDirections::Chosen, argc, args));
}

// The one search of the family that keeps its maps in the globals: it empties a map a global still names and creates
// one for a global that names none.
TaggedValue& kzl_Script_path_finder_a_star_search(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                  TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_path_finder_a_star_search");
    GridSearch search = CheapestRouteArguments(SearchOrder::AStar, SearchDirections::Four, argc, args);
    search.inGlobalMaps = true;
    return Return(result, SearchGrid(s, search));
}

// Part of the family by name only: it reads nothing, changes nothing and answers 0.
TaggedValue& kzl_Script_path_finder_a_star_search_8d(CInstance* self, CInstance* other, TaggedValue& result, int,
                                                     TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_path_finder_a_star_search_8d");
    return Return(result, 0);
}

TaggedValue& kzl_Script_path_finder_a_star_search_tile_constraint(CInstance* self, CInstance* other,
                                                                  TaggedValue& result, int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_path_finder_a_star_search_tile_constraint");
    return Return(result, GridCheapestRoute(s, SearchOrder::AStar, SearchDirections::FourConstrained, argc, args));
}

TaggedValue& kzl_Script_path_finder_a_star_search_general(CInstance* self, CInstance* other, TaggedValue& result,
                                                          int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_path_finder_a_star_search_general");
    return Return(result, GridCheapestRoute(s, SearchOrder::AStar, SearchDirections::Chosen, argc, args));
}
