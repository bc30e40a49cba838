// ObjRoomUsersKb, the controller of the player screen for a physical keyboard: a window listing the stored players
// (highest section first, each with a delete icon) in a scroll box, and a focused name box holding the current name.
// It only collects a name: when the room ends, the box's text is left in NewPlayerName for the main menu to take
// over.
#pragma once

#include "core/code_link.h"

void kzl_Object_ObjRoomUsersKb_PreCreate_0(CInstance* self, CInstance* other);
// The parent's Create, then the window with its label, the player list and the OK icon, and the name box.
void kzl_Object_ObjRoomUsersKb_Create_0(CInstance* self, CInstance* other);
void kzl_Object_ObjRoomUsersKb_Step_0(CInstance* self, CInstance* other);
// Enter leaves for the main menu in the step it goes down.
void kzl_Object_ObjRoomUsersKb_KeyPress_13(CInstance* self, CInstance* other);
// Escape leaves for the main menu in the step it comes up.
void kzl_Object_ObjRoomUsersKb_KeyRelease_27(CInstance* self, CInstance* other);
// Room End: NewPlayerName becomes the box's text.
void kzl_Object_ObjRoomUsersKb_Other_5(CInstance* self, CInstance* other);
// Destroys the name box, if it is still there.
void kzl_Object_ObjRoomUsersKb_Destroy_0(CInstance* self, CInstance* other);
