// The tutorial's speech bubble (ObjBubbleFrame): a filled box with rounded corners and an outline around a few lines
// of text, with a tapering pointer from the middle of the box to an instance or to a point on the screen. It keeps
// its layout relative to the top-left corner of view 0, so it stays put on the screen while the camera scrolls.
// SetupBubbleBox fills in its text, size, colour, target and life after its Create. It closes when its life runs
// out, on any press or release of the pointer when interruptible, on a press of its close button, or when its
// target instance vanishes inside the view.
#pragma once

#include "core/code_link.h"

void kzl_Object_ObjBubbleFrame_PreCreate_0(CInstance* self, CInstance* other);
// The defaults, a life of five seconds, and a close button that replaces any other.
void kzl_Object_ObjBubbleFrame_Create_0(CInstance* self, CInstance* other);
void kzl_Object_ObjBubbleFrame_Step_0(CInstance* self, CInstance* other);
// The bubble's life has run out.
void kzl_Object_ObjBubbleFrame_Alarm_0(CInstance* self, CInstance* other);
// Every close button goes with the bubble, whichever bubble made it.
void kzl_Object_ObjBubbleFrame_Destroy_0(CInstance* self, CInstance* other);
void kzl_Object_ObjBubbleFrame_Draw_0(CInstance* self, CInstance* other);
