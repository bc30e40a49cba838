/*
 * Turns the script arguments of the two weighted searches into a GridSearch request and leaves the
 * walk over the board to SearchGrid. WeightedSearchArguments fills the part both share, then each
 * entry point adds its own settings before the one call that runs the search.
 */
#include "game/pathfinding/path_finder_weighted_search.h"

#include "game/game_variables.h"
#include "game/pathfinding/grid_search.h"
#include "game/utility/logic_helpers.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

using path_search::GridSearch;

// Arguments are read by position, so their order is part of the contract with the calling scripts.
GridSearch WeightedSearchArguments(path_search::SearchOrder order, int argc, TaggedValue** args) {
    GridSearch search;
    search.order = order;
    search.directions = path_search::SearchDirections::Eight;
    search.grid = Argument(argc, args, 0);
    search.weights = Argument(argc, args, 1);
    search.start = Argument(argc, args, 2);
    search.goal = Argument(argc, args, 3);
    search.returnCosts = Argument(argc, args, 4);
    search.directionalWeights = Argument(argc, args, 5);
    return search;
}

}  // namespace

TaggedValue& kzl_Script_path_finder_a_star_search_8d_weighted(CInstance* self, CInstance* other, TaggedValue& result,
                                                              int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_path_finder_a_star_search_8d_weighted");
    GridSearch search = WeightedSearchArguments(path_search::SearchOrder::AStar, argc, args);
    // With -4 a step costs the entered cell's weight alone: weight 5 stays 5, where a directional
    // weight of 1 makes it 6.
    search.stepDirection = path_search::StepDirection::UnlessNone;
    search.cellsByWidth = true;
    search.inGlobalMaps = true;
    // The limit depends on the calling instance, so self must be the moving unit. Type 16 gets
    // 2500.
    search.budget = kzl::CallScript(s, kzl_Script_Iff, s.Self(var::_UnitType) == 1, 6000, 2500);
    return Return(result, path_search::SearchGrid(s, search));
}

TaggedValue& kzl_Script_path_finder_dijkstra_search_8d_weighted(CInstance* self, CInstance* other,
                                                                TaggedValue& result, int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_path_finder_dijkstra_search_8d_weighted");
    GridSearch search = WeightedSearchArguments(path_search::SearchOrder::Dijkstra, argc, args);
    // There is no "none" value here: -4 would be read as a grid handle and reported missing.
    search.stepDirection = path_search::StepDirection::Always;
    return Return(result, path_search::SearchGrid(s, search));
}
