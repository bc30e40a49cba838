// The insect (ObjMiniPrey): the smallest prey, slow, with no prey or enemies of its own. It shows one still frame
// of its sprite, chosen when it is made, and lives around a nest it makes at its first begin step.
#pragma once

#include "core/code_link.h"

void kzl_Object_ObjMiniPrey_Create_0(CInstance* self, CInstance* other);
// The unit's begin step, then its nest and its shadow beside or on it.
void kzl_Object_ObjMiniPrey_Step_1(CInstance* self, CInstance* other);
