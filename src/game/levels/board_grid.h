// The board of a level as the path finder and the moving units plan on it: 32-pixel cells addressed by absolute room
// cell (column + row × width as one id), the grid of what occupies each cell (BlockGrid) and of what entering it
// costs (WeightGrid), the two maps the searches answer in (CameFromMap, CostSoFarMap), and the two 3 × 3 step-weight
// grids (MoveWeightDiag prices every step alike, MoveWeightOrtho makes a diagonal step four times as dear). The
// board owns the six structures for the life of the level; the searches and the units borrow them through their
// globals.
#pragma once

#include "core/code_link.h"
#include "core/game_code.h"
#include "core/tagged_value.h"

// GetGridXY(a, b): the cell of the room coordinate a + b, (a + b) div 32 as a real; -31 to 31 fall in cell 0.
TaggedValue& kzl_Script_GetGridXY(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                  TaggedValue** args);
// GetGridCel(grid, x, y): the cell at column ((x - view 0's left) div 32) - 2 and row (y - view 0's top) div 32;
// -4 outside the grid.
TaggedValue& kzl_Script_GetGridCel(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                   TaggedValue** args);
// SetGridCel(grid, x, y, value): stores into the cell GetGridCel reads and answers 1; outside the grid it stores
// nothing and answers -4.
TaggedValue& kzl_Script_SetGridCel(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                   TaggedValue** args);
// SetupPathfinding(): the six structures made anew for the stage (StageWidth div 32 + 1 columns, (StageTop +
// StageHeight) div 32 rows), after freeing those the board still owns. Answers 0.
TaggedValue& kzl_Script_SetupPathfinding(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args);

// Frees each of the six structures the board still owns and makes its global name none (-4). A global of -4, or
// one whose handle names no structure of its kind, is left alone: the searches free a map they do not answer with
// and set its global to -4 themselves, and the handle may since have been given to a structure of someone else.
void FreeBoardStructures(kzl::Scope& s);
