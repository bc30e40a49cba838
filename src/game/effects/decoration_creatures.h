// The living scenery of a level, outside the food web: butterflies fluttering in a box about where they were placed
// and shying away from the player's animal, gnat clouds hovering and turning, insect swarms drifting sideways across
// the room and fading out at its sides, and the still elevation mark. Each is a decoration unit with one look.
#pragma once

#include "core/code_link.h"

void kzl_Object_ObjDecoButterfly_Create_0(CInstance* self, CInstance* other);
// The first begin step moves the butterfly 1 to 32 pixels off its creation point on each axis.
void kzl_Object_ObjDecoButterfly_Step_1(CInstance* self, CInstance* other);
// Once a second a rest, a flight from the player's animal or a new drift; every fourth step the next frame.
void kzl_Object_ObjDecoButterfly_Step_0(CInstance* self, CInstance* other);
// Shared by the butterfly and the insects: the sprite with the instance's scale, angle and alpha.
void kzl_Object_ObjDecoButterfly_Draw_0(CInstance* self, CInstance* other);

void kzl_Object_ObjDecoElev_Create_0(CInstance* self, CInstance* other);

void kzl_Object_ObjDecoGnats_Create_0(CInstance* self, CInstance* other);
void kzl_Object_ObjDecoGnats_Step_0(CInstance* self, CInstance* other);

void kzl_Object_ObjDecoInsects_Create_0(CInstance* self, CInstance* other);
// Once a second, when no timer runs, a rest or a flight; the fade at the room's sides and the leave beyond them.
void kzl_Object_ObjDecoInsects_Step_0(CInstance* self, CInstance* other);
// The swarm's end step and alarm do nothing: its depth stays as created, and its timer only counts down.
void kzl_Object_ObjDecoInsects_Step_2(CInstance* self, CInstance* other);
void kzl_Object_ObjDecoInsects_Alarm_0(CInstance* self, CInstance* other);
