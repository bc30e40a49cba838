// Behaviour programmes: the short cyclic list of steps (a unit state and a length) an NPC follows, built from
// pairs of state and seconds, with a cursor that moves to the next step, back to the first, or to the first step
// of a given state, and the unit's turn counter.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

TaggedValue& kzl_Script_ForceSynchCount(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args);
TaggedValue& kzl_Script_ForceUnitBehavior(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args);
TaggedValue& kzl_Script_GetUnitBehaviorNextPos(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                               TaggedValue** args);
TaggedValue& kzl_Script_GetUnitBehaviorNextType(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                TaggedValue** args);
TaggedValue& kzl_Script_RestartUnitBehavior(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args);
TaggedValue& kzl_Script_SetNextUnitBehavior(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args);
TaggedValue& kzl_Script_SetUnitBehavior(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args);
TaggedValue& kzl_Script_SetUnitBehaviorNextPos(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                               TaggedValue** args);
