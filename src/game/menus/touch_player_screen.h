// ObjRoomUsersVkb, the controller of the player screen for a pointer without a physical keyboard: a name field at
// the top left (the label and a box showing the name typed so far, at most 14 characters) over the on-screen
// keyboard, which works on this same instance. "Go" is the only way out; when the room ends the name, trimmed, is
// left in NewPlayerName for the main menu and the leaving sound plays.
#pragma once

#include "core/code_link.h"

void kzl_Object_ObjRoomUsersVkb_PreCreate_0(CInstance* self, CInstance* other);
// The parent's Create does not run: layer -100000, the view's size, the current name (nothing for the guest) and
// the keyboard's start.
void kzl_Object_ObjRoomUsersVkb_Create_0(CInstance* self, CInstance* other);
// Room Start.
void kzl_Object_ObjRoomUsersVkb_Other_4(CInstance* self, CInstance* other);
// The keyboard's slide.
void kzl_Object_ObjRoomUsersVkb_Step_0(CInstance* self, CInstance* other);
// The keyboard's scale refresh.
void kzl_Object_ObjRoomUsersVkb_Alarm_0(CInstance* self, CInstance* other);
// Backspace repeat: while the pointer is still on Backspace, one character goes and the alarm comes back in 8
// steps.
void kzl_Object_ObjRoomUsersVkb_Alarm_1(CInstance* self, CInstance* other);
// The keyboard, then the Backspace repeat's start, the length limit, the name field and the leave on "Go".
void kzl_Object_ObjRoomUsersVkb_Draw_0(CInstance* self, CInstance* other);
// Room End: NewPlayerName is the trimmed name, and sound 16 plays.
void kzl_Object_ObjRoomUsersVkb_Other_5(CInstance* self, CInstance* other);
// Releases the key table.
void kzl_Object_ObjRoomUsersVkb_Destroy_0(CInstance* self, CInstance* other);
