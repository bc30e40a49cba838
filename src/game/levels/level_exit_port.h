// The level's way out: the exit port in the section that is to hold it, and the guarantee that the level has an
// egg.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// AddLevelExitPort(section): when no exit port stands yet, places one in the section's exit column, or anywhere in
// the section when the column has no room; an error line reports a section that takes none. Then, while the level
// has no egg, up to ten tries at one egg in the section. Answers 0.
TaggedValue& kzl_Script_AddLevelExitPort(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args);
