// The event handlers of ObjParentUnit, the parent of every unit object: where the runner's events enter the units'
// logic. Most run one unit script. Alarm 11 ends a unit's life on the board: a power-up becomes the player's
// inventory token, the player's animal passes from dying to lost or from leaving to won, and any other unit breaks
// apart, an animal to come back later. Alarms 0 to 3 and 6 to 10 have empty handlers, so that they count down on
// every unit; alarms 4 and 5 have none.
#pragma once

#include "core/code_link.h"

void kzl_Object_ObjParentUnit_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_ObjParentUnit_Create_0(CInstance* self, CInstance* other);
void kzl_Object_ObjParentUnit_Destroy_0(CInstance* self, CInstance* other);
// Alarms 0 to 3 and 6 to 10.
void UnitParent_EmptyAlarm(CInstance* self, CInstance* other);
void kzl_Object_ObjParentUnit_Alarm_11(CInstance* self, CInstance* other);
void kzl_Object_ObjParentUnit_Step_1(CInstance* self, CInstance* other);
void kzl_Object_ObjParentUnit_Step_0(CInstance* self, CInstance* other);
void kzl_Object_ObjParentUnit_Step_2(CInstance* self, CInstance* other);
void kzl_Object_ObjParentUnit_Collision_512be3c5_42b2_4949_9da5_b453331e3630(CInstance* self, CInstance* other);
// User event 0: the unit's tint back to white.
void kzl_Object_ObjParentUnit_Other_10(CInstance* self, CInstance* other);
// Game end: the unit destroys itself, which frees what it owns.
void kzl_Object_ObjParentUnit_Other_3(CInstance* self, CInstance* other);
void kzl_Object_ObjParentUnit_Draw_0(CInstance* self, CInstance* other);
