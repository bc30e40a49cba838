// The circular timer (ObjCircularTimer): a ring over the player's animal that fills from 0 to 100 percent and
// then removes itself, once its alarm 0 is not running. No script of the game makes one: a maker sets _TimeSec and
// also _Step (the Create worked it out from 0 seconds), and may set the sprite, radius, start angle and alarm 0.
#pragma once

#include "core/code_link.h"

void kzl_Object_ObjCircularTimer_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_ObjCircularTimer_Create_0(CInstance* self, CInstance* other);
// Empty: an alarm counts down only for an object with a handler for it.
void kzl_Object_ObjCircularTimer_Alarm_0(CInstance* self, CInstance* other);
void kzl_Object_ObjCircularTimer_Step_1(CInstance* self, CInstance* other);
void kzl_Object_ObjCircularTimer_Draw_0(CInstance* self, CInstance* other);
