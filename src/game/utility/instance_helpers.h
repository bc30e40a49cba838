// Instances made by the game's library: the timed status line (an ObjDisplayStatus at (0, 0) handed its text,
// colours, time-out, alpha range and step and interrupt flag; its own events draw and end it) and an instance
// made through the legacy interface and then moved to a given depth. Neither answers the new instance.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

TaggedValue& kzl_Script_DisplayStatus(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args);
TaggedValue& kzl_Script_InstanceCreateLayer(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args);
