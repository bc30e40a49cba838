// The current player's name, with the guest name standing in for an empty one, and a name shortened for the
// screens that show it.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

TaggedValue& kzl_Script_GetFormatUserName(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args);
TaggedValue& kzl_Script_MainSetUserName(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args);
