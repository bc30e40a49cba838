// The board as the unit that runs it sees it, on the two grids the movement code shares. BlockGrid is rebuilt in
// the view window (the view's columns and two more each side, all rows): free, the band above the stage and the
// blocks as walls (not for a flier), and the unit's predators, enemies and prey as it judges them. WeightGrid then
// gets a move weight per cell in a window around the unit. Both describe the last unit that ran it.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// SetUnitWeightedGrid(): BlockGrid and its window BlockGridVX0, BlockGridVX1, BlockGridVY0, BlockGridVY1, and the
// weights of WeightGrid around the unit.
TaggedValue& kzl_Script_SetUnitWeightedGrid(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args);
