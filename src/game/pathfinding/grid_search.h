// The one search loop behind every grid search script: a frontier of cells, a came-from map and, for the searches
// that price their steps, a cost map, filled from a start cell until the goal comes off the frontier, the frontier
// runs empty or the search's budget of neighbour examinations is spent. What tells the scripts apart (the order of
// the frontier, the neighbours, how a step is priced, where the maps live) is described by a GridSearch.
#pragma once

#include "core/game_code.h"

namespace path_search {

enum class SearchOrder { BreadthFirst, Greedy, Dijkstra, AStar };
enum class SearchDirections { Four, Eight, FourConstrained, Chosen };

// What a step costs besides the weight of the cell it enters: nothing; the directional weight grid's value for the
// step's direction while such a grid exists; that value unless the grid's handle is -4 (none); that value always.
enum class StepDirection { Ignored, WhileGridExists, UnlessNone, Always };

// One search, whichever script's arguments it came from. The handles a script does not take are -1 (none).
struct GridSearch {
    SearchOrder order = SearchOrder::BreadthFirst;
    SearchDirections directions = SearchDirections::Four;
    StepDirection stepDirection = StepDirection::Ignored;
    kzl::Value grid;
    kzl::Value weights = -1;
    kzl::Value start;
    kzl::Value goal;
    kzl::Value constraints = -1;
    kzl::Value directionalWeights = -1;
    kzl::Value eightDirections = 0;
    kzl::Value returnCosts = 0;
    // Cells turned into columns and rows by a remainder and a division by the grid's width, read once per search,
    // instead of through the grid's cell scripts.
    bool cellsByWidth = false;
    // The maps are the ones CameFromMap and CostSoFarMap name, emptied, or new ones that they then name.
    bool inGlobalMaps = false;
    // Neighbour examinations after which the search gives up at the end of an expansion (0: no limit). A search with
    // a budget that gives up writes a warning line while Diagn is on.
    kzl::Value budget = 0;

    bool Priced() const { return order == SearchOrder::Dijkstra || order == SearchOrder::AStar; }
};

// Runs the search and answers the selected map, which the caller owns unless it lives in a global.
kzl::Value SearchGrid(kzl::Scope& s, const GridSearch& search);

}  // namespace path_search
