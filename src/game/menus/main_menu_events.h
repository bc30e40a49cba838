// ObjRoomMainMenu's events beside its Create: at room start the menu's sounds start loading, a player without a
// name is sent to the players screen and a name chosen there becomes the current player; each step follows the
// pointer over the animal buttons, selects the animal pressed and answers the start input and Escape (or, while no
// real name is set, goes to the players screen); leaving the room writes the configuration.
#pragma once

#include "core/code_link.h"

void kzl_Object_ObjRoomMainMenu_PreCreate_0(CInstance* self, CInstance* other);
// Room Start.
void kzl_Object_ObjRoomMainMenu_Other_4(CInstance* self, CInstance* other);
void kzl_Object_ObjRoomMainMenu_Step_0(CInstance* self, CInstance* other);
// Room End.
void kzl_Object_ObjRoomMainMenu_Other_5(CInstance* self, CInstance* other);
// Takes any name input box with it.
void kzl_Object_ObjRoomMainMenu_Destroy_0(CInstance* self, CInstance* other);
