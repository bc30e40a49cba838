#include "game/pathfinding/node_graph_search.h"

#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/pathfinding/node_graph.h"
#include "game/pathfinding/search_frontier.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

// A copy of the node's connection list, destroyed by the caller after the walk.
Value CopyOfConnections(kzl::Scope& s, const Value& node) {
    const Value copy = fn::ds_list_create(s);
    fn::ds_list_copy(s, copy, node_graph::Field(s, node, "Connected"));
    return copy;
}

// Breadth-first, or greedy best-first by the estimate to the goal: a node is entered once, from the node that
// reached it first. The breadth-first search leaves current, i and next in the calling instance, the greedy one i
// and priority.
Value FirstReachSearch(kzl::Scope& s, const Value& start, const Value& goal, bool greedy) {
    path_search::Frontier frontier(s, greedy);
    frontier.Add(start, 0);
    const Value cameFrom = fn::ds_map_create(s);
    fn::ds_map_add(s, cameFrom, start, start);
    while (!frontier.Empty()) {
        const Value current = frontier.Take();
        if (!greedy) s.Self(var::current) = current;
        if (current == goal) break;
        if (!node_graph::HasList(s, current, "Connected")) continue;
        const Value connections = CopyOfConnections(s, current);
        for (s.Self(var::i) = 0; Value(s.Self(var::i)) < fn::ds_list_size(s, connections);
             s.Self(var::i) = Value(s.Self(var::i)) + 1) {
            const Value next = fn::ds_list_find_value(s, connections, s.Self(var::i));
            if (!greedy) s.Self(var::next) = next;
            if (fn::ds_map_exists(s, cameFrom, next)) continue;
            Value priority = 0;
            if (greedy) {
                priority = kzl::CallScript(s, kzl_Script_node_heuristic, goal, next);
                s.Self(var::priority) = priority;
            }
            frontier.Add(next, priority);
            fn::ds_map_add(s, cameFrom, next, current);
        }
        fn::ds_list_destroy(s, connections);
    }
    return cameFrom;
}

// A* (aStar) or Dijkstra over arguments 1 to 4. A route is priced by the steps' costs plus the type cost of each node
// entered; a node reached again more cheaply takes the new cost and predecessor and goes on the frontier again
// (its older entry stays), and is expanded each time it comes off. A* orders the frontier by cost plus the estimate
// to the goal, prints its progress and leaves priority in the calling instance; Dijkstra orders by cost and leaves
// COST and new_cost. A missing or non-number step cost counts as 0.
Value CheapestRouteSearch(kzl::Scope& s, int argc, TaggedValue** args, bool aStar) {
    const Value typeCosts = Argument(argc, args, 1);
    const Value start = Argument(argc, args, 2);
    const Value goal = Argument(argc, args, 3);
    const bool typed = static_cast<bool>(fn::ds_exists(s, typeCosts, node_graph::kDsTypeMap));
    const Value frontier = fn::ds_priority_create(s);
    fn::ds_priority_add(s, frontier, start, 0);
    const Value cameFrom = fn::ds_map_create(s);
    const Value costs = fn::ds_map_create(s);
    fn::ds_map_add(s, cameFrom, start, start);
    fn::ds_map_add(s, costs, start, 0);
    if (aStar) fn::show_debug_message(s, "A* Started");
    while (!fn::ds_priority_empty(s, frontier)) {
        const Value current = fn::ds_priority_delete_min(s, frontier);
        if (aStar) fn::show_debug_message(s, Value("A* Currently at : ") + fn::string(s, current));
        if (current == goal) {
            if (aStar) fn::show_debug_message(s, "A* Found Goal");
            break;
        }
        if (!node_graph::HasList(s, current, "Connected") || !node_graph::HasList(s, current, "Connected Costs")) {
            continue;
        }
        const Value stepCosts = node_graph::Field(s, current, "Connected Costs");
        const Value connections = CopyOfConnections(s, current);
        const Value n = fn::ds_list_size(s, connections);
        for (Value i = 0; i < n; i += 1) {
            Value stepCost = fn::ds_list_find_value(s, stepCosts, i);
            if (!fn::is_real(s, stepCost)) stepCost = 0;
            const Value next = fn::ds_list_find_value(s, connections, i);
            const Value typeCost =
                typed ? kzl::CallScript(s, kzl_Script_pathfinder_node_get_type_cost, next, typeCosts) : Value(0);
            const Value newCost = (fn::ds_map_find_value(s, costs, current) + stepCost) + typeCost;
            if (!aStar) {
                s.Self(var::COST) = stepCost;
                s.Self(var::new_cost) = newCost;
            }
            if (fn::ds_map_exists(s, costs, next) && !(newCost < fn::ds_map_find_value(s, costs, next))) continue;
            fn::ds_map_replace(s, costs, next, newCost);
            Value priority = newCost;
            if (aStar) {
                priority = newCost + kzl::CallScript(s, kzl_Script_node_heuristic, goal, next);
                s.Self(var::priority) = priority;
            }
            fn::ds_priority_add(s, frontier, next, priority);
            fn::ds_map_replace(s, cameFrom, next, current);
        }
        fn::ds_list_destroy(s, connections);
    }
    // Argument 4 is read as a condition: any value above 0.5 returns the cost map.
    const bool returnCosts = static_cast<bool>(Argument(argc, args, 4));
    fn::ds_map_destroy(s, returnCosts ? cameFrom : costs);
    fn::ds_priority_destroy(s, frontier);
    return returnCosts ? costs : cameFrom;
}

}  // namespace

TaggedValue& kzl_Script_pathfinder_node_breadth_first_search(CInstance* self, CInstance* other, TaggedValue& result,
                                                             int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_pathfinder_node_breadth_first_search");
    return Return(result, FirstReachSearch(s, Argument(argc, args, 1), Argument(argc, args, 2), false));
}

TaggedValue& kzl_Script_pathfinder_node_greedy_first_search(CInstance* self, CInstance* other, TaggedValue& result,
                                                            int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_pathfinder_node_greedy_first_search");
    return Return(result, FirstReachSearch(s, Argument(argc, args, 1), Argument(argc, args, 2), true));
}

TaggedValue& kzl_Script_pathfinder_node_a_star_search(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                      TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_pathfinder_node_a_star_search");
    return Return(result, CheapestRouteSearch(s, argc, args, true));
}

TaggedValue& kzl_Script_pathfinder_node_dijkstra_search(CInstance* self, CInstance* other, TaggedValue& result,
                                                        int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_pathfinder_node_dijkstra_search");
    return Return(result, CheapestRouteSearch(s, argc, args, false));
}
