// The fowl (ObjFowl): the pheasant, the duck, the hen, the rooster and the parrot, chosen by biome and chance. Its
// step runs the unit's step twice, and a female lays an egg each time its count of seconds on the grid runs out.
#pragma once

#include "core/code_link.h"

void kzl_Object_ObjFowl_Create_0(CInstance* self, CInstance* other);
void kzl_Object_ObjFowl_Step_0(CInstance* self, CInstance* other);
