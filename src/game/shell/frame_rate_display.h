// ObjFps, the developer's frame-rate display: while DebugFPS is set it samples fps_real once per begin step into a
// ring as long as the room speed at its creation (5 to 100 samples) and, once per full ring, replaces its rounded
// average; its Draw End hands the drawing of the line to DisplayFps. It draws nothing of its own.
#pragma once

#include "core/code_link.h"

void kzl_Object_ObjFps_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_ObjFps_Create_0(CInstance* self, CInstance* other);
// Begin Step.
void kzl_Object_ObjFps_Step_1(CInstance* self, CInstance* other);
void kzl_Object_ObjFps_Draw_0(CInstance* self, CInstance* other);
// Draw End.
void kzl_Object_ObjFps_Draw_73(CInstance* self, CInstance* other);
void kzl_Object_ObjFps_Destroy_0(CInstance* self, CInstance* other);
// Game End: the instance destroys itself, so its Destroy releases the ring.
void kzl_Object_ObjFps_Other_3(CInstance* self, CInstance* other);
