// The level's food and water sources: plants whose look and part of the section follow from their kind, and ponds
// in sections drawn once per level, sometimes with frogs, lizards or gnats beside them.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// AddLevelPlants(object, spec, count, section, ignored): count plants of ObjVegi, ObjVegiCrop or ObjVegiFlower, any
// other object standing for ObjFruit. The spec 242 (for crops also 225) lets the level choose the look. Answers the
// plants placed.
TaggedValue& kzl_Script_AddLevelPlants(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args);

// AddLevelPonds(section, pondSections, ignored): the first call of a level draws pondSections (at least 1) of the
// level's sections into LevelPondArray; in a drawn section, one pond, and often small prey or gnats at the same
// part of it. Answers the ponds placed (0 or 1). Uses the caller's rndSpec.
TaggedValue& kzl_Script_AddLevelPonds(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args);
