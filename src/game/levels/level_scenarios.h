// The developer's scenario script: a chosen species shown in one section beside a fixed mixture of the game's other
// content. Nothing in the game calls it.
#pragma once

#include <vector>

#include "core/code_link.h"
#include "core/tagged_value.h"

// Lev_Scenarios(section, object, sprite, count): in an even section, count units of the object (asking for the
// sprite) in up to four groups, then a power-up, prey, an eagle, a pond, flowers, fruit trees, flying birds,
// butterflies and small prey. The player's own species, asked for, becomes another of its kind; section 0 first clears
// the level's power-up maxima. Answers 0 for an odd section, which gets nothing, and 1 otherwise.
TaggedValue& kzl_Script_Lev_Scenarios(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args);

// The chosen species' groups for a count: two units each at location codes 5, 7 and 14 while units remain, then the
// rest at code 2. Whole counts are assumed; a count of 0 or below gives no group.
struct ScenarioGroup {
    double size;
    double location;
};
std::vector<ScenarioGroup> ScenarioGroups(double count);
