// Each player keeps, per playable animal, a list of the best score reached in each level that animal has played
// (CfgAccScr). The list decides which levels may be chosen: with n entries, levels 0 to n - 1 are reached, level n
// is open without a score and every level above is closed. The sum of its entries is the animal's high score.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

TaggedValue& kzl_Script_MainGetGameLevelAccess(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                               TaggedValue** args);
TaggedValue& kzl_Script_MainSetGameLevelAccess(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                               TaggedValue** args);
TaggedValue& kzl_Script_MainSetHighScore(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args);
TaggedValue& kzl_Script_MainSetHighScore_OLD(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                             TaggedValue** args);
