// The fruit plant (ObjFruit): an immobile food source of the plant-eaters and omnivores, a berry bush or fruit
// tree, nuts or mushrooms by the sprite its biome gives it. It shows frame 0 at rest, 1 moving and 2 asleep, and
// while asleep it lies on the deepest layer.
#pragma once

#include "core/code_link.h"

void kzl_Object_ObjFruit_Create_0(CInstance* self, CInstance* other);
// The unit's begin step, then its layer: the deepest while it sleeps, else among the units.
void kzl_Object_ObjFruit_Step_1(CInstance* self, CInstance* other);
