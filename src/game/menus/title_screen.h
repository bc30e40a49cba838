// ObjRoomTitle, the controller of the title screen: it fades the title pictures in, starts the title music once the
// first audio group is loaded, holds until any input or its alarm, fades out and leaves for the main menu. The
// author and copyright lines stand below the pictures.
#pragma once

#include "core/code_link.h"

void kzl_Object_ObjRoomTitle_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_ObjRoomTitle_Create_0(CInstance* self, CInstance* other);
void kzl_Object_ObjRoomTitle_Destroy_0(CInstance* self, CInstance* other);
// Alarm 0 ends the hold (or a fade-out that ran too long, which then goes on).
void kzl_Object_ObjRoomTitle_Alarm_0(CInstance* self, CInstance* other);
void kzl_Object_ObjRoomTitle_Step_0(CInstance* self, CInstance* other);
void kzl_Object_ObjRoomTitle_Draw_0(CInstance* self, CInstance* other);
