/*
 * Answers questions about the current level from CfgLevel and MaxLevels, read afresh on each call
 * and never written here, so an out-of-range CfgLevel stays as it is and only the answer is
 * clamped.
 */
#include "game/levels/level_build_state.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"

using kzl::Return;
using kzl::Value;

TaggedValue& kzl_Script_GetGameLevel(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_GetGameLevel");
    // The upper bound is inclusive, hence the - 1: with 50 levels, a CfgLevel of 70 answers 49.
    return Return(result, fn::clamp(s, s.Global(var::CfgLevel), 0, Value(s.Global(var::MaxLevels)) - 1));
}

TaggedValue& kzl_Script_LevelToStr(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_LevelToStr");
    // Goes through GetGameLevel so that both scripts agree on the level: 70 of 50 becomes 49, then
    // 50 on screen.
    const Value level = kzl::CallScript(s, kzl_Script_GetGameLevel) + 1;
    return Return(result, fn::string(s, fn::clamp(s, level, 1, s.Global(var::MaxLevels))));
}

TaggedValue& kzl_Script_GetLevelDifficultyPerc(CInstance* self, CInstance* other, TaggedValue& result, int,
                                               TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_GetLevelDifficultyPerc");
    return Return(result, 0);
}

TaggedValue& kzl_Script_GetSectionDifficultyPerc(CInstance* self, CInstance* other, TaggedValue& result, int,
                                                 TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_GetSectionDifficultyPerc");
    return Return(result, 0);
}
