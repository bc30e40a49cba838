// The searches that moving units run: from a start cell to a goal cell of the board, over the eight neighbours, each
// step costing the weight of the cell it enters plus the directional weight grid's value for its direction
// (arguments: grid, weight grid, start, goal, result selector, directional weight grid). Both answer the came-from
// map (the start to itself, every other cell found to the cell whose expansion found its known cost) or, with the
// selector true, the cost map, and destroy the other.
//
// The A* orders its frontier by cost plus the Manhattan distance to the goal, keeps its maps in CameFromMap and
// CostSoFarMap (the returned one stays valid until the next A* search empties it), takes -4 as "no directional
// grid" and gives up after the expansion that takes its neighbour examinations past 6000 for the player's animal
// (`_UnitType` 1) or 2500 for anyone else, with a warning line while Diagn is on. The Dijkstra search orders by cost
// alone, has no budget, and creates maps that the caller owns.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

TaggedValue& kzl_Script_path_finder_a_star_search_8d_weighted(CInstance* self, CInstance* other, TaggedValue& result,
                                                              int argc, TaggedValue** args);
TaggedValue& kzl_Script_path_finder_dijkstra_search_8d_weighted(CInstance* self, CInstance* other,
                                                                TaggedValue& result, int argc, TaggedValue** args);
