// The library's searches over the path-finding grid, from a start cell towards a goal cell: breadth-first, greedy
// best-first (by the Manhattan estimate alone), Dijkstra (by the cost from the start) and A* (by that cost plus the
// estimate), each over the four neighbours, the eight neighbours (`_8d`), the four that a constraint map allows
// (`_tile_constraint`) or, per call (`_general`), four or eight directions with an optional constraint map and, for
// Dijkstra and A*, an optional grid pricing each step by its direction. A search stops when the goal comes off its
// frontier or the frontier runs empty; it returns a map keyed by cell id: the came-from map (each reached cell to the
// cell it was reached from, the start to itself) or, for Dijkstra and A* when the result selector is true, the cost
// map (each reached cell to the cost of its cheapest known route, the start to 0). The caller owns the returned map;
// the searches leave some working values in the calling instance's variables.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

TaggedValue& kzl_Script_path_finder_a_star_search(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                  TaggedValue** args);
TaggedValue& kzl_Script_path_finder_a_star_search_8d(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                     TaggedValue** args);
TaggedValue& kzl_Script_path_finder_a_star_search_general(CInstance* self, CInstance* other, TaggedValue& result,
                                                          int argc, TaggedValue** args);
TaggedValue& kzl_Script_path_finder_a_star_search_tile_constraint(CInstance* self, CInstance* other,
                                                                  TaggedValue& result, int argc, TaggedValue** args);
TaggedValue& kzl_Script_path_finder_breadth_first_search(CInstance* self, CInstance* other, TaggedValue& result,
                                                         int argc, TaggedValue** args);
TaggedValue& kzl_Script_path_finder_breadth_first_search_8d(CInstance* self, CInstance* other, TaggedValue& result,
                                                            int argc, TaggedValue** args);
TaggedValue& kzl_Script_path_finder_breadth_first_search_general(CInstance* self, CInstance* other,
                                                                 TaggedValue& result, int argc, TaggedValue** args);
TaggedValue& kzl_Script_path_finder_breadth_first_search_tile_constraint(CInstance* self, CInstance* other,
                                                                         TaggedValue& result, int argc,
                                                                         TaggedValue** args);
TaggedValue& kzl_Script_path_finder_dijkstra_search(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                    TaggedValue** args);
TaggedValue& kzl_Script_path_finder_dijkstra_search_8d(CInstance* self, CInstance* other, TaggedValue& result,
                                                       int argc, TaggedValue** args);
TaggedValue& kzl_Script_path_finder_dijkstra_search_general(CInstance* self, CInstance* other, TaggedValue& result,
                                                            int argc, TaggedValue** args);
TaggedValue& kzl_Script_path_finder_dijkstra_search_tile_constraint(CInstance* self, CInstance* other,
                                                                    TaggedValue& result, int argc, TaggedValue** args);
TaggedValue& kzl_Script_path_finder_greedy_first_search(CInstance* self, CInstance* other, TaggedValue& result,
                                                        int argc, TaggedValue** args);
TaggedValue& kzl_Script_path_finder_greedy_first_search_8d(CInstance* self, CInstance* other, TaggedValue& result,
                                                           int argc, TaggedValue** args);
TaggedValue& kzl_Script_path_finder_greedy_first_search_general(CInstance* self, CInstance* other,
                                                                TaggedValue& result, int argc, TaggedValue** args);
TaggedValue& kzl_Script_path_finder_greedy_first_search_tile_constraint(CInstance* self, CInstance* other,
                                                                        TaggedValue& result, int argc,
                                                                        TaggedValue** args);
