// ObjRoomFoodWeb, the food-web screen the food-web button opens over the paused level: a window centred on view 0
// captioned with the player's animal, one icon button back to the game above the window's top edge, and the food
// web drawn over the window each frame. While it is open the level's foreground layers are hidden, so nothing of the
// level covers the web.
#pragma once

#include "core/code_link.h"

void kzl_Object_ObjRoomFoodWeb_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_ObjRoomFoodWeb_Create_0(CInstance* self, CInstance* other);
void kzl_Object_ObjRoomFoodWeb_Destroy_0(CInstance* self, CInstance* other);
void kzl_Object_ObjRoomFoodWeb_Draw_73(CInstance* self, CInstance* other);
