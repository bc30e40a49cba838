// The status display (ObjDisplayStatus): one status message held for a number of steps. Its alarm 0, armed with
// the time-out at the first begin step, ends it; pausing the game, or a pointer press when it is interruptible,
// brings the end to the next step. It draws nothing: the text, colours, alphas and score it holds are kept for a
// way of showing them that the game does not have. DisplayStatus makes it.
#pragma once

#include "core/code_link.h"

void kzl_Object_ObjDisplayStatus_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_ObjDisplayStatus_Create_0(CInstance* self, CInstance* other);
void kzl_Object_ObjDisplayStatus_Step_1(CInstance* self, CInstance* other);
void kzl_Object_ObjDisplayStatus_Step_0(CInstance* self, CInstance* other);
void kzl_Object_ObjDisplayStatus_Alarm_0(CInstance* self, CInstance* other);
void kzl_Object_ObjDisplayStatus_Destroy_0(CInstance* self, CInstance* other);
void kzl_Object_ObjDisplayStatus_Draw_73(CInstance* self, CInstance* other);
