// The nests that release the young of four nesting species over a level: the insect nest, the rabbit burrow, the
// nest of small animals and the nest of reptiles. Each is a still decoration unit holding a stock of offspring, a
// chance of a birth per second and a limit on the live offspring of its kind; the unit nest step breeds from it.
#pragma once

#include "core/code_link.h"

void kzl_Object_ObjDecoNestMiniPrey_Create_0(CInstance* self, CInstance* other);
void kzl_Object_ObjDecoNestRabbit_Create_0(CInstance* self, CInstance* other);
void kzl_Object_ObjDecoNestSmallPrey_Create_0(CInstance* self, CInstance* other);
void kzl_Object_ObjDecoNestSnake_Create_0(CInstance* self, CInstance* other);
// The begin step of all four: the unit nest step.
void kzl_Object_ObjDecoNestMiniPrey_Step_1(CInstance* self, CInstance* other);
