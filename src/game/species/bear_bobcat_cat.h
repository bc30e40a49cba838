// Three land carnivores: the bear (a black bear, a polar bear on arctic levels), the bobcat and the cat (a house
// cat on farm levels, a wild cat elsewhere). Each Create is the species record; each User Event 0 rolls the unit's
// coat tint, when the record ends and again whenever the unit comes back after being eaten.
#pragma once

#include "core/code_link.h"

void kzl_Object_ObjBear_Create_0(CInstance* self, CInstance* other);
// Bears outside the arctic: sandy or grey, 35 % of them.
void kzl_Object_ObjBear_Other_10(CInstance* self, CInstance* other);

void kzl_Object_ObjBobcat_Create_0(CInstance* self, CInstance* other);
// 35 % of bobcats: grey half the time, else white-grey or sandy.
void kzl_Object_ObjBobcat_Other_10(CInstance* self, CInstance* other);

void kzl_Object_ObjCat_Create_0(CInstance* self, CInstance* other);
// Cats outside the arctic, half of them: sandy or one of three greys.
void kzl_Object_ObjCat_Other_10(CInstance* self, CInstance* other);
