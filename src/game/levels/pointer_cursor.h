// The unit under the pointer and the cursor that tells the player how it stands to it: the enemy cursor for a
// competitor, the prey cursor for what the player can eat now, the predator cursor for what hunts the player. The
// board asks every step while the player's animal exists; the player's mouse control reads the unit and the board's
// end of drawing draws the cursor.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// GetMouseOverUnitCursor(): the player's _PlayerMouseOverInst and _PlayerMouseOverSpr, both -4 when the pointer is
// left of or above view 0, more than a row below the stage, or over no unit that shows a cursor. The first unit in
// iteration order whose 64-pixel box around its centre holds the pointer and that shows a cursor decides. Answers 0.
TaggedValue& kzl_Script_GetMouseOverUnitCursor(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                               TaggedValue** args);
