// The game's random choices. Every draw comes from the runner's one generator, and each script makes a fixed
// number of draws in a fixed order, so that a seeded run replays exactly. The two semi-random choices come from
// the step counter HeartBeat instead and answer alike within one step.
#pragma once

#include "core/code_link.h"
#include "core/game_code.h"
#include "core/tagged_value.h"

TaggedValue& kzl_Script_ArrayShuffle(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args);
TaggedValue& kzl_Script_Chance(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args);
TaggedValue& kzl_Script_GetDistributedArr(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args);
TaggedValue& kzl_Script_GetRandomListItem(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args);
TaggedValue& kzl_Script_GetSemiRandomListItem(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                              TaggedValue** args);
TaggedValue& kzl_Script_GetSemiRandomNumber(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args);
TaggedValue& kzl_Script_IR(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args);
TaggedValue& kzl_Script_IRDEV(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args);
TaggedValue& kzl_Script_IRSKW(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args);

// IR(low, high) as a value of compiled code.
inline kzl::Value IR(kzl::Scope& s, const kzl::Value& low, const kzl::Value& high) {
    return kzl::CallScript(s, kzl_Script_IR, low, high);
}
// Chance(percent) as a condition of compiled code.
inline bool Chance(kzl::Scope& s, const kzl::Value& percent) {
    return static_cast<bool>(kzl::CallScript(s, kzl_Script_Chance, percent));
}
