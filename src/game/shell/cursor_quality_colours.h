// Small settings of the shell that other parts lean on: the drawn cursor in place of the system pointer, the
// level's foreground backgrounds hidden while a menu lies over the board, the quality option, and the level's
// drawing alpha and tint.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// (on): stores the option, then shows or removes the drawn cursor.
TaggedValue& kzl_Script_MainSetCustomCursor(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args);
// (on): on hides the system pointer and makes the one cursor object; off brings the pointer back and destroys it.
TaggedValue& kzl_Script_MainCreateCustomCursor(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                               TaggedValue** args);
// (on): shows or hides the background slots 0 to 7 that are foregrounds.
TaggedValue& kzl_Script_MainForegroundEnable(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                             TaggedValue** args);
// (quality)
TaggedValue& kzl_Script_MainSetQuality(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args);
// () -> the level's alpha, 0 to 1 (1 when the level sets none).
TaggedValue& kzl_Script_MainGetAlpha(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args);
// (colour) -> the colour (white when negative) mixed with the level's tint.
TaggedValue& kzl_Script_MainGetBlendedColor(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args);
