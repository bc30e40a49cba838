// What lies on the ground under every board object, drawn beneath them by the game room's shadow controller: a
// mirrored or round shadow, or in its place an aura that tells how the unit stands to the player's animal, and the
// marker of the player's nest. Every frame is worked out afresh; shadows outside the stage's rows are not drawn.
#pragma once

#include "core/instance.h"

void kzl_Object_ObjShadowController_PreCreate_0(CInstance* self, CInstance* other);
// Beneath every instance of smaller depth: layer and depth 999000.
void kzl_Object_ObjShadowController_Create_0(CInstance* self, CInstance* other);
void kzl_Object_ObjShadowController_Draw_0(CInstance* self, CInstance* other);
