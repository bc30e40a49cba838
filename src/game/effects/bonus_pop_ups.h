// ObjBonus, the pop-up over a unit whose vitals or score changed: a badge for each gain of health, food or
// hydration and one with the signed score change written on it. SpawnBonus creates it and sets the four changes;
// from its first step the badges rise, sway and, at the latest in the second half of its three seconds, fade.
// Nothing moves or draws while the game is paused or not ready.
#pragma once

#include "core/code_link.h"

void kzl_Object_ObjBonus_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_ObjBonus_Create_0(CInstance* self, CInstance* other);
void kzl_Object_ObjBonus_Step_0(CInstance* self, CInstance* other);
// The pop-up's life has run out.
void kzl_Object_ObjBonus_Alarm_0(CInstance* self, CInstance* other);
void kzl_Object_ObjBonus_Draw_0(CInstance* self, CInstance* other);
