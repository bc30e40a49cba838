// ObjToolTip, the game's one tooltip: the main controller makes it at start-up and it lives for the whole run. A
// widget asks for it with ShowTooltip(x, y, text) in its Draw or Draw End; the tooltip draws its box in its own Draw
// End of the same frame, after every widget (its depth is the lowest), and its Begin Step forgets the request, so
// it shows exactly in the frames in which some widget asked.
#pragma once

#include "core/code_link.h"

void kzl_Object_ObjToolTip_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_ObjToolTip_Create_0(CInstance* self, CInstance* other);
// Begin Step.
void kzl_Object_ObjToolTip_Step_1(CInstance* self, CInstance* other);
// Draw End: the text in black over a rounded box shaded from yellow to silver, above and right of the asked point
// and kept inside view 0 across; afterwards font 1, left and top alignment, alpha 1 and the text colour.
void kzl_Object_ObjToolTip_Draw_73(CInstance* self, CInstance* other);
