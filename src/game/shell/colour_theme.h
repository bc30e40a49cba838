// WriteCfgThemeColors(fileName, table): writes the 50 levels' theme colours (the global LevelThemeColorArr; the
// table argument is not read) to a text file in the save area as lines of script that assign each entry, after a
// comment line naming the file. The file is made anew each time. Answers 1 when written, 0 when the file could not
// be opened (nothing is written then).
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

TaggedValue& kzl_Script_WriteCfgThemeColors(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args);
