// The vital bars of the board. DisplayNPCHPs() decides, at each draw of a unit while the game is READY, whether
// the unit shows a bar over its head (the pointer resting on it, the player's animal close by, a wound; for the
// player's animal a wound or low food or water), which vital it shows and where. DrawHealthBar(x, y, width,
// height, fill, sections, bar, back, border, alpha, back outline) draws one flat bar filled to a length in pixels,
// with tick marks every width / sections pixels; a colour of -4 is none. DrawHP(outer, inner, back, minimum,
// maximum, x, y, width, height, border width, percent) draws a framed two-tone bar, its lower half darker.
// DisplayUnitHPStats(instance) is a diagnostic message box of one unit's vitals; no unit passes its filter.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

TaggedValue& kzl_Script_DisplayNPCHPs(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args);
TaggedValue& kzl_Script_DrawHealthBar(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args);
TaggedValue& kzl_Script_DrawHP(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args);
TaggedValue& kzl_Script_DisplayUnitHPStats(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                           TaggedValue** args);
