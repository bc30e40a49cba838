// The two pointer markers. The track marker (ObjAnimatedTrackTarget) stays on the ground point the player sent the
// animal to and fades out in about the time the animal needs to get there at run speed; it never shows for a point
// in the animal's own cell. The unit marker (ObjAnimatedUnitTarget) starts at the animal, flies to the unit the
// player picked, faster and then slower, and circles it until the unit is gone, turns into a target the animal
// cannot follow, or 35 seconds pass; when it goes it clears the animal's target. SetAnimatedTrackTarget and
// SetAnimatedUnitTarget create them.
#pragma once

#include "core/code_link.h"

void kzl_Object_ObjAnimatedTrackTarget_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_ObjAnimatedTrackTarget_Create_0(CInstance* self, CInstance* other);
// Arms the marker in its first step: shown, with a life of distance / SPEED_RUN + 1 steps.
void kzl_Object_ObjAnimatedTrackTarget_Step_0(CInstance* self, CInstance* other);
void kzl_Object_ObjAnimatedTrackTarget_Alarm_0(CInstance* self, CInstance* other);
void kzl_Object_ObjAnimatedTrackTarget_Draw_0(CInstance* self, CInstance* other);

void kzl_Object_ObjAnimatedUnitTarget_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_ObjAnimatedUnitTarget_Create_0(CInstance* self, CInstance* other);
void kzl_Object_ObjAnimatedUnitTarget_Step_0(CInstance* self, CInstance* other);
// The marker's life has run out.
void kzl_Object_ObjAnimatedUnitTarget_Alarm_0(CInstance* self, CInstance* other);
// The player's animal, while there is one, has no target any more.
void kzl_Object_ObjAnimatedUnitTarget_Destroy_0(CInstance* self, CInstance* other);
void kzl_Object_ObjAnimatedUnitTarget_Draw_0(CInstance* self, CInstance* other);
