// The invisible units the chunk rooms lay over the board as rectangles stretched by their scales: a block that
// stops movement (ObjInvisibleBlock), the corral whose start positions the unit placer reads while the level is
// assembled (ObjInvisibleCorral) and a drinking place with the pond's identity (ObjInvisiblePond). They show only
// while the game is debugging.
#pragma once

#include "core/code_link.h"

void kzl_Object_ObjInvisibleBlock_Create_0(CInstance* self, CInstance* other);

void kzl_Object_ObjInvisibleCorral_Create_0(CInstance* self, CInstance* other);
// Its depth follows its foot line only while it is shown; the decoration parent's End Step does not run for it.
void kzl_Object_ObjInvisibleCorral_Step_2(CInstance* self, CInstance* other);

void kzl_Object_ObjInvisiblePond_Create_0(CInstance* self, CInstance* other);
// In place of the common unit begin step: at its first, the pond becomes prey of the player's animal.
void kzl_Object_ObjInvisiblePond_Step_1(CInstance* self, CInstance* other);
