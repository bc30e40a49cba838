// Stand-ins for the inventory token's Create and timers until its own handlers are written.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// The inventory token's Create: the creation values of a token (the fallback spec 242, kind 0, no timer, no tint,
// one use, usable, flashing, opaque) and its timeout, round(room_speed x 1.75) steps. Alarm 0 ends the cool-down
// after a use attempt (usable again); alarm 1 ends the flash after a pick-up.
void kzl_Object_ObjInvToken_Create_0(CInstance* self, CInstance* other);
void kzl_Object_ObjInvToken_Alarm_0(CInstance* self, CInstance* other);
void kzl_Object_ObjInvToken_Alarm_1(CInstance* self, CInstance* other);
