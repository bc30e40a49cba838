// The developer's views of the board's 32-pixel cell grids: three overlays drawn over the level from a Draw event
// (every marked cell, the blocked cells, the move weights) and a text dump of a weight grid. Nothing in play calls
// them: game code calls them by name while a developer inspects a level.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// DisplayGrid(grid): every non-zero cell right of view 0's left edge as a half-transparent square in the colour of
// its move-planning code, labelled with its pixel position "x,y". Answers 0.
TaggedValue& kzl_Script_DisplayGrid(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args);

// DisplayBlockGrid(grid): in debug mode, a small black rounded square on each blocked cell (value 1) of the view.
// Answers 0.
TaggedValue& kzl_Script_DisplayBlockGrid(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args);

// DisplayWeightGrid(grid): in debug mode, each cell of the view as a square in the colour of its weight code with
// its value beside it. Answers 0.
TaggedValue& kzl_Script_DisplayWeightGrid(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args);

// DisplayDebugWeightGrid(grid, file = "", column names = -1): the grid as the table of ds_grid_print with each
// weight code as its two-character symbol, to the debug console or appended to the file. Answers 0.
TaggedValue& kzl_Script_DisplayDebugWeightGrid(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                               TaggedValue** args);
