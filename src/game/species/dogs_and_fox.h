// The small carnivores: the wild dog, the farm dog and the fox, whose object also gives the coyote. Each Create is
// the species record, with the unit's coat drawn there: none of them tints itself again when it comes back after
// being eaten.
#pragma once

#include "core/code_link.h"

void kzl_Object_ObjDogWild_Create_0(CInstance* self, CInstance* other);
void kzl_Object_ObjDogDomestic_Create_0(CInstance* self, CInstance* other);
void kzl_Object_ObjFox_Create_0(CInstance* self, CInstance* other);
// The unit's begin step, then `_BeginInit` marks that the first one has run.
void kzl_Object_ObjFox_Step_1(CInstance* self, CInstance* other);
