// The small armoured prey (ObjCompactPrey): the porcupine everywhere and the tortoise outside the arctic. The
// species leaves its reserve cells unmarked, and its tint is chosen in its Create only: with no User Event 0 of
// its own, a unit that comes back after being eaten shows none.
#pragma once

#include "core/code_link.h"

void kzl_Object_ObjCompactPrey_Create_0(CInstance* self, CInstance* other);
