// The two species that keep a nest: the rabbit (which also carries the young rabbit, a weaker variant that follows
// an adult) and the snake. Each Create is the species record; each begin step tends the nest and hides the shadow
// there; each User Event 0 draws the coat, when the record ends and again when the unit comes back after being
// eaten.
#pragma once

#include "core/code_link.h"

void kzl_Object_ObjRabbit_Create_0(CInstance* self, CInstance* other);
void kzl_Object_ObjRabbit_Step_1(CInstance* self, CInstance* other);
// Rabbits of the first look, adult or young, off the arctic: a coat for the whole level by its percentage.
void kzl_Object_ObjRabbit_Other_10(CInstance* self, CInstance* other);

void kzl_Object_ObjSnake_Create_0(CInstance* self, CInstance* other);
void kzl_Object_ObjSnake_Step_1(CInstance* self, CInstance* other);
// Half the snakes: the level's colour by its percentage.
void kzl_Object_ObjSnake_Other_10(CInstance* self, CInstance* other);
