// The level's look behind (or in front of) the board: eight background slots of the older interface, each with a
// parallax factor that the board's end step uses to tie the slot to view 0.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// AddLevelBackground(slot, image, x, y, htiled, vtiled, hspeed, vspeed, visible, blend, foreground, parallax): the
// slot, clamped into 0..7, gets the ten properties; LevelParallaxArr[slot] the factor the parallax argument
// stands for (|p|, or 1 - |p| when |p| lies strictly between 0 and 1). Answers 0.
TaggedValue& kzl_Script_AddLevelBackground(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                           TaggedValue** args);

// ResetBackgrounds(): slots 0 to 7 hidden and behind the board.
TaggedValue& kzl_Script_ResetBackgrounds(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args);
