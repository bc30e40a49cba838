// ObjPopup, a message that shows itself for a while: its text centred on (popupX, popupY) over a rounded box
// exactly the text's size, shaded from c1 at the centre to c2 at the edge, which destroys itself after a number of
// steps. No script makes one; a creator sets text, time, popupX and popupY, and as it wants alpha, c1, c2 and
// fontStart, right after creating it.
#pragma once

#include "core/code_link.h"

void kzl_Object_ObjPopup_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_ObjPopup_Create_0(CInstance* self, CInstance* other);
// Counts the popup's age; a popup of time T is destroyed in its (T + 2)-th step.
void kzl_Object_ObjPopup_Step_0(CInstance* self, CInstance* other);
// In the current font, or in font 2 once fontStart is set to anything but -1, and the current draw colour;
// afterwards font 1, left and top alignment and alpha 1.
void kzl_Object_ObjPopup_Draw_0(CInstance* self, CInstance* other);
