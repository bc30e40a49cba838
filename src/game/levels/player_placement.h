// The player's animal put on the board while a level is built: the selected animal made at the start cell (or a
// free cell beside it), followed by view 0, with every counter of a previous level reset.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// AddLevelPlayer(section, x, y, ignored): makes the unit of the selected animal at (section x ViewWidth + x, y),
// both snapped down to the cell grid and y kept on the stage; a blocked cell gives way to a free one to the right,
// above or below. PlayerInst names the unit; PlayerCreationFlag is set only while it is made. Answers 0.
TaggedValue& kzl_Script_AddLevelPlayer(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args);
