// The setters a species' Create event calls to write its record into the new unit: identity, senses and speed,
// counters, vitals rates and fight figures, animation frames, an inactive period and the optional tint. None
// refuses a value: ranges are clamped, or logged and replaced, as each setter says.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

TaggedValue& kzl_Script_SetUnitBlend(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args);
TaggedValue& kzl_Script_SetUnitBlendLevel(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args);
TaggedValue& kzl_Script_SetUnitCounters(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args);
TaggedValue& kzl_Script_SetUnitId(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                  TaggedValue** args);
TaggedValue& kzl_Script_SetUnitImageStyle(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args);
TaggedValue& kzl_Script_SetUnitInactiveCount(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                             TaggedValue** args);
TaggedValue& kzl_Script_SetUnitIntel(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args);
TaggedValue& kzl_Script_SetUnitVitals(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args);
