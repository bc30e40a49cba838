// The board model of the path finder: a grid of numbers in which 1 is a wall and every other value passable, cells
// named by one id (x + y × width), the cells under instances, the weight of a cell, the 3 × 3 grid that prices a
// one-cell step by its direction, and the Manhattan estimate of the searches. The scripts keep no state: the grids
// belong to whoever declared them.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

TaggedValue& kzl_Script_heuristic(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args);
TaggedValue& kzl_Script_path_finder_directional_weight_grid_declare(CInstance* self, CInstance* other,
                                                                    TaggedValue& result, int argc, TaggedValue** args);
TaggedValue& kzl_Script_path_finder_grid_cell_get_id(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                     TaggedValue** args);
TaggedValue& kzl_Script_path_finder_grid_cell_get_weight(CInstance* self, CInstance* other, TaggedValue& result,
                                                         int argc, TaggedValue** args);
TaggedValue& kzl_Script_path_finder_grid_cell_get_x(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                    TaggedValue** args);
TaggedValue& kzl_Script_path_finder_grid_cell_get_y(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                    TaggedValue** args);
TaggedValue& kzl_Script_path_finder_grid_cell_passable(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                       TaggedValue** args);
TaggedValue& kzl_Script_path_finder_grid_cell_set_wall(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                       TaggedValue** args);
TaggedValue& kzl_Script_path_finder_grid_cell_weight(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                     TaggedValue** args);
TaggedValue& kzl_Script_path_finder_grid_declare(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                 TaggedValue** args);
TaggedValue& kzl_Script_path_finder_grid_in_bounds(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                   TaggedValue** args);
TaggedValue& kzl_Script_path_finder_grid_instance_set_as_wall(CInstance* self, CInstance* other, TaggedValue& result,
                                                              int argc, TaggedValue** args);
TaggedValue& kzl_Script_path_finder_grid_instance_set_as_wall_region(CInstance* self, CInstance* other,
                                                                     TaggedValue& result, int argc, TaggedValue** args);
TaggedValue& kzl_Script_path_finder_grid_populate_weights(CInstance* self, CInstance* other, TaggedValue& result,
                                                          int argc, TaggedValue** args);
TaggedValue& kzl_Script_path_finder_instance_get_cell(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                      TaggedValue** args);
