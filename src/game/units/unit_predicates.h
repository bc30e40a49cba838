// The yes-or-no questions the step logic asks about units: whether an object is an abstract placeholder unit,
// whether the player's animal plays by itself, whether a unit's vitals are high or low, whether it can move,
// whether the level exit is open, whether another unit stands close by, and whether a unit walks back and forth
// on the spot. Only the last keeps state: the unit's short position history, which ResetPathArr empties.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

TaggedValue& kzl_Script_IsAbstractUnit(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args);
TaggedValue& kzl_Script_IsAutoPlayer(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args);
TaggedValue& kzl_Script_IsHighVitals(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args);
TaggedValue& kzl_Script_IsImmovable(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args);
TaggedValue& kzl_Script_IsLowVitals(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args);
TaggedValue& kzl_Script_IsPortalOpen(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args);
TaggedValue& kzl_Script_IsUnitCloseby(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args);
TaggedValue& kzl_Script_IsUnitOscillating(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args);
// ResetPathArr(): every slot of the position history empty (999999999), the next position going to the first.
TaggedValue& kzl_Script_ResetPathArr(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args);
