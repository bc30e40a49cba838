// The egg (ObjEgg): food lying on the ground, an egg or, as one of its looks, a carcass. It never moves; while
// it sleeps it lies on the deepest layer and fades, and once faded out, or when its fading alarm runs out, it waits
// for its return at its start. On a farm it does not fade.
#pragma once

#include "core/code_link.h"

void kzl_Object_ObjEgg_Create_0(CInstance* self, CInstance* other);
// The unit's begin step, then the fading while asleep (fully opaque otherwise) and the layer of its state.
void kzl_Object_ObjEgg_Step_1(CInstance* self, CInstance* other);
// The fading time has run out: the egg goes to wait for its return.
void kzl_Object_ObjEgg_Alarm_0(CInstance* self, CInstance* other);
