// ObjRoomLoad, the loading controller: one persistent instance for the whole run, placed in the first room. It idles
// until entering the loading room arms a level's reading, then drives the level builder one chunk room per step;
// the builder enters the game room after the last one and the controller idles again. It draws nothing.
#pragma once

#include "core/code_link.h"

void kzl_Object_ObjRoomLoad_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_ObjRoomLoad_Create_0(CInstance* self, CInstance* other);
void kzl_Object_ObjRoomLoad_Step_0(CInstance* self, CInstance* other);
void kzl_Object_ObjRoomLoad_Draw_0(CInstance* self, CInstance* other);
