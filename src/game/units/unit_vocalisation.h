// A unit calls out: its voice on the high sound channel, then its silence starts. When a unit speaks, and with
// which sound, interval and gain, is the callers' choice.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

TaggedValue& kzl_Script_UnitVocalize(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args);
