// ObjRoomParent, the common parent of the menu screens' controllers: its Create gives each screen its menu box
// (36 pixels in from the room's sides, 40 from its top and bottom, 4 pixels taller than that leaves) and the
// default place of its OK button; at game end the controller destroys itself. It draws nothing of its own.
#pragma once

#include "core/code_link.h"

void kzl_Object_ObjRoomParent_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_ObjRoomParent_Create_0(CInstance* self, CInstance* other);
// Game End.
void kzl_Object_ObjRoomParent_Other_3(CInstance* self, CInstance* other);
