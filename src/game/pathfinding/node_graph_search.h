// The four searches of the node graph, from a start node to a goal node. Each returns a new map the caller owns: the
// came-from map (every node reached to the node it was reached from, the start to itself) or, for A* and Dijkstra
// when argument 4 is true, the cost map (every node reached to the cost of its cheapest known route, the start to 0).
// A search stops when the goal comes off its frontier; a goal it cannot reach is missing from the map. Argument 0 is
// not read. The searches leave some working values in the calling instance's variables.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

TaggedValue& kzl_Script_pathfinder_node_breadth_first_search(CInstance* self, CInstance* other, TaggedValue& result,
                                                             int argc, TaggedValue** args);
TaggedValue& kzl_Script_pathfinder_node_greedy_first_search(CInstance* self, CInstance* other, TaggedValue& result,
                                                            int argc, TaggedValue** args);
TaggedValue& kzl_Script_pathfinder_node_a_star_search(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                      TaggedValue** args);
TaggedValue& kzl_Script_pathfinder_node_dijkstra_search(CInstance* self, CInstance* other, TaggedValue& result,
                                                        int argc, TaggedValue** args);
