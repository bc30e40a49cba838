// The power-up (ObjPowerup): a still pick-up of the board that the player's animal takes like prey. One object
// serves eight kinds, told apart by the sprite the unit wears; the kind gives the unit the tag, index, duration and
// colour that the inventory takes over when the player's animal collects it.
#pragma once

#include "core/code_link.h"

// The species record, then the kind: the preset sprite when it is one of the level's kinds, else a random one.
void kzl_Object_ObjPowerup_Create_0(CInstance* self, CInstance* other);
// The unit's begin step; at the first one the power-up makes itself the prey of the player's animal, if there is
// one then, and never again.
void kzl_Object_ObjPowerup_Step_1(CInstance* self, CInstance* other);
// The kind's picture in the level's tint, and over it the base in the kind's colour; the parent's unit drawing does
// not run.
void kzl_Object_ObjPowerup_Draw_0(CInstance* self, CInstance* other);
