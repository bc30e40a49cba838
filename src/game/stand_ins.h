// Stand-ins for game scripts that later work writes, each under the script's own name and answering the neutral
// value.
#pragma once

#include <cstdint>

#include "core/code_link.h"
#include "core/tagged_value.h"

// The unit predicates and food-web relations: IsMyPrey(object, ...) whether units of object are the running
// unit's prey, IsMyPred(object, ...) whether they are its predators, IsCarnivore(unit) whether the unit eats
// meat. All answer 0 unless a food web is given below.
TaggedValue& kzl_Script_IsMyPrey(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                 TaggedValue** args);
TaggedValue& kzl_Script_IsMyPred(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                 TaggedValue** args);
TaggedValue& kzl_Script_IsCarnivore(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args);

// UStateToStr(state): the short text of a unit in a state, for log lines. Answers the empty text.
TaggedValue& kzl_Script_UStateToStr(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args);

// A food web for the relation stand-ins, set by tests: whether units of object hunter eat units of object prey.
// Null: nobody eats anybody.
inline bool (*StandIn_Eats)(int32_t hunter, int32_t prey) = nullptr;
