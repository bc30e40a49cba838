// The three screens a finished level leads to, each run by its room's controller: lost (ObjRoomLost), level
// complete (ObjRoomNextLevel) and game won (ObjRoomWon). Each opens a framed window centred in view 0 whose caption
// names the player's animal and the outcome, with buttons back to the main menu and (lost, level complete) on to
// the level, and draws the animal at twice its size near the room's bottom. Escape, the confirm input or the idle
// time-out (40, 45 or 60 seconds) stop every sound and go to the loading room, which builds the current level.
#pragma once

#include "core/code_link.h"

void kzl_Object_ObjRoomLost_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_ObjRoomLost_Create_0(CInstance* self, CInstance* other);
void kzl_Object_ObjRoomLost_Alarm_0(CInstance* self, CInstance* other);
void kzl_Object_ObjRoomLost_Step_0(CInstance* self, CInstance* other);
void kzl_Object_ObjRoomLost_Draw_0(CInstance* self, CInstance* other);

void kzl_Object_ObjRoomNextLevel_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_ObjRoomNextLevel_Create_0(CInstance* self, CInstance* other);
void kzl_Object_ObjRoomNextLevel_Alarm_0(CInstance* self, CInstance* other);
void kzl_Object_ObjRoomNextLevel_Step_0(CInstance* self, CInstance* other);
void kzl_Object_ObjRoomNextLevel_Draw_0(CInstance* self, CInstance* other);

void kzl_Object_ObjRoomWon_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_ObjRoomWon_Create_0(CInstance* self, CInstance* other);
void kzl_Object_ObjRoomWon_Alarm_0(CInstance* self, CInstance* other);
void kzl_Object_ObjRoomWon_Step_0(CInstance* self, CInstance* other);
void kzl_Object_ObjRoomWon_Draw_0(CInstance* self, CInstance* other);
