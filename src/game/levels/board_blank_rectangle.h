// GameBoardDrawBlankRectangle(alpha, colour): a filled rectangle of the colour at the alpha over the whole of view 0,
// the veil the HUD buttons draw over the board while their menu is open. The draw alpha goes back to 1; the draw
// colour stays as set. Answers 0.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

TaggedValue& kzl_Script_GameBoardDrawBlankRectangle(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                    TaggedValue** args);
