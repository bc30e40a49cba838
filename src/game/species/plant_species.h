// The plants (ObjVegi, ObjVegiCrop, ObjVegiFlower): still food that is eaten and grows back. The greens and
// vegetables take their look from the level's biome, the field crop one look per farm level from the level's
// percentage, and the flower blooms on one frame of its sprite. Asleep after being eaten, each lies on a deep layer.
#pragma once

#include "core/code_link.h"

void kzl_Object_ObjVegi_Create_0(CInstance* self, CInstance* other);
void kzl_Object_ObjVegiCrop_Create_0(CInstance* self, CInstance* other);
void kzl_Object_ObjVegiFlower_Create_0(CInstance* self, CInstance* other);
// The unit's begin step, then the plant's layer: deep while it sleeps, else its own awake layer.
void kzl_Object_ObjVegi_Step_1(CInstance* self, CInstance* other);
void kzl_Object_ObjVegiCrop_Step_1(CInstance* self, CInstance* other);
void kzl_Object_ObjVegiFlower_Step_1(CInstance* self, CInstance* other);
