// The exit port (ObjExitPort): the level's way out, a still unit in the last section that shows its biome's
// picture, closed until the level's exit condition is met and open afterwards. The player's animal goes for it as
// for food: the port makes itself the player's prey once, at its first begin step.
#pragma once

#include "core/code_link.h"

void kzl_Object_ObjExitPort_Create_0(CInstance* self, CInstance* other);
// The unit's begin step; at the first one the port makes itself the prey of the player's animal, if there is one
// then, and never again.
void kzl_Object_ObjExitPort_Step_1(CInstance* self, CInstance* other);
// The unit's end step; then the port shows frame 1 while the exit is open and frame 0 while it is closed, never
// mirrored.
void kzl_Object_ObjExitPort_Step_2(CInstance* self, CInstance* other);
