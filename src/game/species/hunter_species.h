// Four hunters of the board: the puma, the wolf, the weasel (which also carries the skunk and the badger, chosen by
// sprite) and the raccoon. Each Create is the species record. Only the wolf has a User Event 0 of its own, its coat
// by biome, so a wolf that comes back after being eaten draws a fresh one; the others fall back to their parent's,
// which leaves them untinted.
#pragma once

#include "core/code_link.h"

void kzl_Object_ObjPuma_Create_0(CInstance* self, CInstance* other);

void kzl_Object_ObjWolf_Create_0(CInstance* self, CInstance* other);
// Silver in the arctic, sandy or brown in the desert and on the farm, dark grey or black elsewhere.
void kzl_Object_ObjWolf_Other_10(CInstance* self, CInstance* other);

void kzl_Object_ObjWeasel_Create_0(CInstance* self, CInstance* other);

void kzl_Object_ObjRaccoon_Create_0(CInstance* self, CInstance* other);
