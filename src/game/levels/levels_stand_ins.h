// Stand-ins for the level scripts that other areas already call (the level tables, the power-up budgets, the
// clean-up), each under the script's own name and answering the neutral value until it is written.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// LevelSetup(type): builds the level tables; type 0 fills LevelThemeColorArr. Answers 0 and fills nothing.
TaggedValue& kzl_Script_LevelSetup(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                   TaggedValue** args);

// ResetLevelPowerups(): zeroes the level's eight power-up budgets. Answers 0 and zeroes nothing.
TaggedValue& kzl_Script_ResetLevelPowerups(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                           TaggedValue** args);

// CleanupLevel(): clears what the level built before the room is left. Answers 0 and clears nothing.
TaggedValue& kzl_Script_CleanupLevel(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args);

