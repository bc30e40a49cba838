// Drawing helpers of the game code: the default text state every screen sets before it draws text (font 1, left
// and top alignment, full alpha; the colour is left alone), and the soft additive glow drawn around an
// instance's sprite.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

TaggedValue& kzl_Script_SetDefaultAlignment(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args);
TaggedValue& kzl_Script_ShowGlow(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                 TaggedValue** args);
