// The path finder's demonstration scripts: a sample grid (border walls, random walls, random cells marked -1) and
// drawing in a Draw event of a grid's cells by value, their outlines, a search's came-from arrows and costs, and the
// route from the start to the goal. A grid is drawn with cells of s pixels from the top-left corner (x0, y0); only
// the cell drawing sets the draw colour, the rest draw in the current colour, font and alignment. Each answers 0.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// (grid)
TaggedValue& kzl_Script_demo_path_finder_grid_define(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                     TaggedValue** args);
// Does nothing.
TaggedValue& kzl_Script_demo_path_finder_grid_define_constrained(CInstance* self, CInstance* other,
                                                                 TaggedValue& result, int argc, TaggedValue** args);
// (grid, s, x0, y0)
TaggedValue& kzl_Script_demo_path_finder_grid_draw(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                   TaggedValue** args);
TaggedValue& kzl_Script_demo_path_finder_grid_draw_outline(CInstance* self, CInstance* other, TaggedValue& result,
                                                           int argc, TaggedValue** args);
// (grid, came-from map, s, x0, y0)
TaggedValue& kzl_Script_demo_path_finder_grid_draw_paths(CInstance* self, CInstance* other, TaggedValue& result,
                                                         int argc, TaggedValue** args);
// (grid, cost map, s, x0, y0)
TaggedValue& kzl_Script_demo_path_finder_draw_costs(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                    TaggedValue** args);
// (grid, came-from map, s, x0, y0, start, goal)
TaggedValue& kzl_Script_demo_path_finder_grid_draw_true_path(CInstance* self, CInstance* other, TaggedValue& result,
                                                             int argc, TaggedValue** args);
