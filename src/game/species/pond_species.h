// The pond (ObjPond): the water the player's animal drinks at and many species list as prey. It never moves,
// never changes, casts no shadow and lies on the deepest layer; its look follows the level's biome.
#pragma once

#include "core/code_link.h"

void kzl_Object_ObjPond_Create_0(CInstance* self, CInstance* other);
