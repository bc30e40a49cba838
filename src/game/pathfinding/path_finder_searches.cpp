/*
 * Turns the positional arguments of each search script into one GridSearch description and hands
 * it to path_search::SearchGrid, which does the searching. A script opens a scope under its own
 * name, picks a search order and a kind of neighbours, and writes the answer into its result slot.
 * Two readers cover the two argument layouts, one for the searches without weights and one for
 * those with them. Two A* scripts leave this pattern: the plain one also asks for its maps to be
 * kept in globals, and the eight-direction one never searches.
 */
#include "game/pathfinding/path_finder_searches.h"

#include "game/pathfinding/grid_search.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

using path_search::GridSearch;
using path_search::SearchDirections;
using path_search::SearchOrder;

// Breadth-first and greedy: grid, start, goal, then the constraint map (`_tile_constraint`) or the eight-direction
// flag and the constraint map (`_general`).
GridSearch FirstReachArguments(SearchOrder order, SearchDirections directions, int argc, TaggedValue** args) {
    // Weights, directional weights and the result selector are not set here, since these scripts
    // take none; those fields keep their defaults.
    GridSearch search;
    search.order = order;
    search.directions = directions;
    // The three breadth-first searches with a fixed neighbour kind work cells out by a width read once.
    search.cellsByWidth = order == SearchOrder::BreadthFirst && directions != SearchDirections::Chosen;
    search.grid = Argument(argc, args, 0);
    search.start = Argument(argc, args, 1);
    search.goal = Argument(argc, args, 2);
    // Index 3 has two meanings: the constraint map for `_tile_constraint`, but the eight-direction
    // flag for `_general`, where the map moves to index 4. Callers cannot swap one script for the
    // other without reordering their arguments.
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
    // Index of the next unread argument, which ends up at the result selector: 4 for the plain and
    // `_8d` scripts, 5 after a constraint map, 7 after the three extras of `_general`.
    int selector = 4;
    if (directions == SearchDirections::FourConstrained) search.constraints = Argument(argc, args, selector++);
    if (directions == SearchDirections::Chosen) {
        // Set for the `_general` scripts alone, the only ones that are passed a directional weight
        // grid.
        search.stepDirection = path_search::StepDirection::WhileGridExists;
        // The order of these three reads is the argument order, as each one moves the index on.
        // The flag comes last here, whereas the searches without weights take it before the
        // constraint map.
        search.directionalWeights = Argument(argc, args, selector++);
        search.constraints = Argument(argc, args, selector++);
        search.eightDirections = Argument(argc, args, selector++);
    }
    // Read after the branches above, because its place depends on how many extras they took.
    search.returnCosts = Argument(argc, args, selector);
    return search;
}

// The order and the directions must match the script that passes them on, since they decide which
// arguments are read.
Value GridFirstReach(kzl::Scope& s, SearchOrder order, SearchDirections directions, int argc, TaggedValue** args) {
    return path_search::SearchGrid(s, FirstReachArguments(order, directions, argc, args));
}

// As GridFirstReach, but for the layout with a weight grid at index 1 and a result selector at the
// end.
Value GridCheapestRoute(kzl::Scope& s, SearchOrder order, SearchDirections directions, int argc, TaggedValue** args) {
    return path_search::SearchGrid(s, CheapestRouteArguments(order, directions, argc, args));
}

}  // namespace

// Cell weights play no part: the route may cross a heavy cell where Dijkstra would go around it.
// Leaves its last working values in current, next and i of the calling instance.
TaggedValue& kzl_Script_path_finder_breadth_first_search(CInstance* self, CInstance* other, TaggedValue& result,
                                                         int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_path_finder_breadth_first_search");
    return Return(result, GridFirstReach(s, SearchOrder::BreadthFirst, SearchDirections::Four, argc, args));
}

// Takes the same three arguments as the plain search. On a free 3 by 3 grid the route from 0 to 8
// is 0, 4, 8, two diagonal steps.
TaggedValue& kzl_Script_path_finder_breadth_first_search_8d(CInstance* self, CInstance* other, TaggedValue& result,
                                                            int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_path_finder_breadth_first_search_8d");
    return Return(result, GridFirstReach(s, SearchOrder::BreadthFirst, SearchDirections::Eight, argc, args));
}

// The constraint map is the fourth argument; an empty one leaves the routes as the plain search
// finds them.
TaggedValue& kzl_Script_path_finder_breadth_first_search_tile_constraint(CInstance* self, CInstance* other,
                                                                         TaggedValue& result, int argc,
                                                                         TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_path_finder_breadth_first_search_tile_constraint");
    return Return(result, GridFirstReach(s, SearchOrder::BreadthFirst, SearchDirections::FourConstrained, argc, args));
}

// The one breadth-first script that does not set cellsByWidth. With flag 0 and -1 for the
// constraint map it gives the same entries as the plain search.
TaggedValue& kzl_Script_path_finder_breadth_first_search_general(CInstance* self, CInstance* other,
                                                                 TaggedValue& result, int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_path_finder_breadth_first_search_general");
    return Return(result, GridFirstReach(s, SearchOrder::BreadthFirst, SearchDirections::Chosen, argc, args));
}

// Same arguments as the breadth-first search, but its working values on the calling instance are i
// and priority.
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

// Arguments: grid, start, goal, eight-direction flag, constraint map, with -1 for no map.
TaggedValue& kzl_Script_path_finder_greedy_first_search_general(CInstance* self, CInstance* other,
                                                                TaggedValue& result, int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_path_finder_greedy_first_search_general");
    return Return(result, GridFirstReach(s, SearchOrder::Greedy, SearchDirections::Chosen, argc, args));
}

// The selector at index 4 picks which map is returned; the other is destroyed before the script
// ends.
TaggedValue& kzl_Script_path_finder_dijkstra_search(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                    TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_path_finder_dijkstra_search");
    return Return(result, GridCheapestRoute(s, SearchOrder::Dijkstra, SearchDirections::Four, argc, args));
}

// A diagonal step is priced like a straight one: with all cells at 5, each of the eight neighbours
// of the start costs 5.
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

// The directional grid adds to the cell's weight. With cells at 5, straight steps at 1 and
// diagonal ones at 4, a straight neighbour costs 6 and a diagonal one 9. Passing -1 for that grid
// leaves only the cell weights.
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
    // Does not go through GridCheapestRoute because the global-map flag has to be set between
    // reading the arguments and searching. The returned map stays named by its global, so its
    // contents last only until the next plain A* search, which empties or destroys it. The global
    // of the map that was not returned is set back to -4.
    GridSearch search = CheapestRouteArguments(SearchOrder::AStar, SearchDirections::Four, argc, args);
    search.inGlobalMaps = true;
    return Return(result, path_search::SearchGrid(s, search));
}

// Part of the family by name only: it reads nothing, changes nothing and answers 0.
TaggedValue& kzl_Script_path_finder_a_star_search_8d(CInstance* self, CInstance* other, TaggedValue& result, int,
                                                     TaggedValue**) {
    // The argument count and array are unnamed and unread, so a call with no arguments works as
    // well.
    kzl::Scope s(self, other, "kzl_Script_path_finder_a_star_search_8d");
    return Return(result, 0);
}

// Constraint map at index 4, selector at index 5. Unlike the plain A*, it leaves the global maps
// alone.
TaggedValue& kzl_Script_path_finder_a_star_search_tile_constraint(CInstance* self, CInstance* other,
                                                                  TaggedValue& result, int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_path_finder_a_star_search_tile_constraint");
    return Return(result, GridCheapestRoute(s, SearchOrder::AStar, SearchDirections::FourConstrained, argc, args));
}

// Takes the eight arguments of the general Dijkstra search in the same order. A constraint map can
// close the diagonals even with the flag on: if cells may be left only to the right and down, the
// route from 0 to 8 on a 3 by 3 grid has five cells instead of three.
TaggedValue& kzl_Script_path_finder_a_star_search_general(CInstance* self, CInstance* other, TaggedValue& result,
                                                          int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_path_finder_a_star_search_general");
    return Return(result, GridCheapestRoute(s, SearchOrder::AStar, SearchDirections::Chosen, argc, args));
}
