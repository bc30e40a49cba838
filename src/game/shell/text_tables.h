// The wording of the game's screens, buttons and button tips: global texts that start-up fills once, after the
// configuration header has given the language code, and the help page as an array of colours and lines.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

TaggedValue& kzl_Script_MainCreateText(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args);
TaggedValue& kzl_Script_MainTextEnglish(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args);
