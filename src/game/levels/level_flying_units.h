// The airborne life of a section: flying birds and butterflies, each at a part of the section drawn at random.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// AddLevelFlyingBirds(count, section, ignored): count flying birds; a count below 1 places none and draws nothing.
// Answers 1 when one was placed, else 0. Keeps the drawn location code in the caller's rndLoc.
TaggedValue& kzl_Script_AddLevelFlyingBirds(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args);

// AddLevelButterflies(count, section, ignored): the same for butterflies; the count goes to the placer unchecked.
TaggedValue& kzl_Script_AddLevelButterflies(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args);

// script580(): nothing; answers 0.
TaggedValue& kzl_Script_script580(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                  TaggedValue** args);
