// ObjRoomStart, the controller of the first screen: it finishes the game-wide set-up once, starts loading the first
// audio group, fades the start pictures in and out over five seconds and then moves on to the title screen as soon
// as the group is loaded, or after a short grace time when it is not.
#pragma once

#include "core/code_link.h"

void kzl_Object_ObjRoomStart_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_ObjRoomStart_Create_0(CInstance* self, CInstance* other);
void kzl_Object_ObjRoomStart_Destroy_0(CInstance* self, CInstance* other);
// Begin Step.
void kzl_Object_ObjRoomStart_Step_1(CInstance* self, CInstance* other);
void kzl_Object_ObjRoomStart_Step_0(CInstance* self, CInstance* other);
void kzl_Object_ObjRoomStart_Draw_0(CInstance* self, CInstance* other);
