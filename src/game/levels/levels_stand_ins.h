// Stand-ins for the level scripts that other areas already call (the level tables), each under the script's own
// name and answering the neutral value until it is written.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// LevelSetup(type): builds the level tables; type 0 fills LevelThemeColorArr. Answers 0 and fills nothing.
TaggedValue& kzl_Script_LevelSetup(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                   TaggedValue** args);

