// The developer's overlay over each unit while Debug is on and the game is READY, drawn in the unit's instance
// context from the end of UnitDraw: DisplayUnitDebugInfo() shows the unit's state as text, a frame in a colour per
// state, a line to its target and, for the player's animal, a flickering marker on a blocked cell;
// DisplayUnitGrid(grid, x0, y0) shows a unit's move grid, one small coloured square and one short label per cell
// of 32 pixels inside the visible stage. Both end with the default font, alignment and alpha.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

TaggedValue& kzl_Script_DisplayUnitDebugInfo(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                             TaggedValue** args);
TaggedValue& kzl_Script_DisplayUnitGrid(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args);
