// The large grazers (ObjBovini): the bison everywhere, and on farm levels the bull, the cow and the horse as well.
// The record common to all of them is written first; the look is chosen next and then overrides the rows that
// differ. Each look tints itself in User Event 0, so a unit that comes back after being eaten chooses its tint again.
#pragma once

#include "core/code_link.h"

void kzl_Object_ObjBovini_Create_0(CInstance* self, CInstance* other);
void kzl_Object_ObjBovini_Other_10(CInstance* self, CInstance* other);
