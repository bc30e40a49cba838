// Stand-ins for game scripts that later work writes, each under the script's own name and answering the neutral
// value.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// UStateToStr(state): the short text of a unit in a state, for log lines. Answers the empty text.
TaggedValue& kzl_Script_UStateToStr(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args);

// inputbox_set_text(box, text): shows the text in an input box. Answers 0 and shows nothing.
TaggedValue& kzl_Script_inputbox_set_text(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args);

// SetUnitHealth(value), SetUnitFood(value), SetUnitHydration(value): store the value as it is in the unit's
// health, food or hydration and answer 0.
TaggedValue& kzl_Script_SetUnitHealth(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args);
TaggedValue& kzl_Script_SetUnitFood(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args);
TaggedValue& kzl_Script_SetUnitHydration(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args);
