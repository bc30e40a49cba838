// The three global scripts, which the runner runs once during game preparation, before the first room, with its
// global object as self and other: they prepare the older 3-D state, the drawing defaults and the object depth
// table of the legacy layer.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

void kzl_GlobalScript_0(CInstance* self, CInstance* other);
void kzl_GlobalScript_1(CInstance* self, CInstance* other);
void kzl_GlobalScript_2(CInstance* self, CInstance* other);

TaggedValue& kzl_Script___init_global(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args);
