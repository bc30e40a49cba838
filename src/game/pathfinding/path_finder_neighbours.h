// The cells one step from a grid cell that a search may enter, listed in a fixed order (counter-clockwise from the
// right) because the searches break their ties by it; and the per-cell-value direction constraints: a map from a cell
// value to a map of the directions ("UP", "TOPRIGHT", ...) in which a search may leave such a cell.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

TaggedValue& kzl_Script_path_finder_cell_directional_constraints_create(CInstance* self, CInstance* other,
                                                                        TaggedValue& result, int argc,
                                                                        TaggedValue** args);
TaggedValue& kzl_Script_path_finder_cell_directional_constraints_set(CInstance* self, CInstance* other,
                                                                     TaggedValue& result, int argc, TaggedValue** args);
TaggedValue& kzl_Script_path_finder_cell_directional_constraints_set_ext(CInstance* self, CInstance* other,
                                                                         TaggedValue& result, int argc,
                                                                         TaggedValue** args);
TaggedValue& kzl_Script_path_finder_grid_8_neighbours(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                      TaggedValue** args);
TaggedValue& kzl_Script_path_finder_grid_neighbours(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                    TaggedValue** args);
TaggedValue& kzl_Script_path_finder_grid_neighbours_directional_constraints(CInstance* self, CInstance* other,
                                                                            TaggedValue& result, int argc,
                                                                            TaggedValue** args);
TaggedValue& kzl_Script_path_finder_grid_neighbours_directional_constraints_8(CInstance* self, CInstance* other,
                                                                              TaggedValue& result, int argc,
                                                                              TaggedValue** args);
