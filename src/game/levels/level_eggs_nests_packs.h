// Three placement policies over the unit placer for a section being assembled: eggs (a random kind, and a special
// kind the level does not have yet), the player's own nest or small prey's nests and insect swarms, and packs
// spread over a fixed pattern of the section's parts.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// AddLevelEggs(section, randomCount, specialCount): specialCount eggs of one special kind not yet in the level
// (none when both are), then randomCount eggs of a look the species chooses. Answers the eggs placed.
TaggedValue& kzl_Script_AddLevelEggs(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args);

// AddLevelNests(section, ignored): outside the first section, often the nest of the player's kind; then, when that
// placed nothing or on a low draw, a small prey's nest or one or two insect swarms. Answers what the last
// placement placed, 0 when none was made. Uses the caller's rndLoc and rndCount.
TaggedValue& kzl_Script_AddLevelNests(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args);

// AddLevelPack(object, spec, size, section, ignored): size (1 to 10) units, one at each entry of the pack pattern
// in turn. Answers 0.
TaggedValue& kzl_Script_AddLevelPack(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args);
