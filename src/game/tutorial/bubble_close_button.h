// The speech bubble's close button (ObjBubbleClose), a child of the HUD button base: a steady icon near the
// bubble's top-right corner, placed there by the bubble at every drawn frame. A press on it closes every open
// bubble at the next step's alarms.
#pragma once

#include "core/code_link.h"

void kzl_Object_ObjBubbleClose_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_ObjBubbleClose_Create_0(CInstance* self, CInstance* other);
void kzl_Object_ObjBubbleClose_Step_0(CInstance* self, CInstance* other);
void kzl_Object_ObjBubbleClose_Draw_0(CInstance* self, CInstance* other);
