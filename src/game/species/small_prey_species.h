// The small prey (ObjSmallPrey): one object for the rat, the mice, the arctic rodent, the squirrel, the frog and
// its bullfrog, the lizards and the possum, the look chosen from what the level's biome lists. The rat, the mice and
// the arctic rodent live from a nest, made at their first begin step.
#pragma once

#include "core/code_link.h"

void kzl_Object_ObjSmallPrey_Create_0(CInstance* self, CInstance* other);
// The unit's begin step, then its nest and its shadow beside or on it.
void kzl_Object_ObjSmallPrey_Step_1(CInstance* self, CInstance* other);
