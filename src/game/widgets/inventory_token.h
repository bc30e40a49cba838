// The inventory token (ObjInvToken): one slot of the player's power-up row along the bottom of view 0, placed by its
// kind. Ready (uses left, its kind not running): the slot sprite (the keyboard player's, with the digit key, once
// the keyboard has been used enough), highlighted under the pointer, the icon, the count from 2 up and the fading
// yellow flash of a pick-up. Spent or running: the token's own sprite, a greyed icon and, for a timed kind while it
// runs, a pie of the run left in the kind's colour, which also tints the player's animal in turns with the other
// running tokens; it goes once the run is over. A click while the pointer is over it uses it. Paused or at a level's
// end it is not drawn and keeps its place.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

void kzl_Object_ObjInvToken_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_ObjInvToken_Create_0(CInstance* self, CInstance* other);
void kzl_Object_ObjInvToken_Destroy_0(CInstance* self, CInstance* other);
void kzl_Object_ObjInvToken_Alarm_0(CInstance* self, CInstance* other);
void kzl_Object_ObjInvToken_Alarm_1(CInstance* self, CInstance* other);
void kzl_Object_ObjInvToken_Alarm_2(CInstance* self, CInstance* other);
void kzl_Object_ObjInvToken_Step_0(CInstance* self, CInstance* other);
void kzl_Object_ObjInvToken_Mouse_10(CInstance* self, CInstance* other);
void kzl_Object_ObjInvToken_Mouse_11(CInstance* self, CInstance* other);
void kzl_Object_ObjInvToken_Draw_0(CInstance* self, CInstance* other);
