// ObjRoomConfirmDelete and ObjRoomConfirmExit, the controllers of the two confirmation screens: each builds a window
// centred in its room with a safe choice (dark green) above a destructive one (dark red) and a close button on the
// caption bar, and hands every choice to the confirmation or navigation callback as a button id. Escape and the
// confirm input leave for the main menu; on the delete screen so does a press outside the window.
#pragma once

#include "core/code_link.h"

void kzl_Object_ObjRoomConfirmDelete_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_ObjRoomConfirmDelete_Create_0(CInstance* self, CInstance* other);
void kzl_Object_ObjRoomConfirmDelete_Step_0(CInstance* self, CInstance* other);
// The exit screen stops every sound as it opens, whatever the player then chooses.
void kzl_Object_ObjRoomConfirmExit_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_ObjRoomConfirmExit_Create_0(CInstance* self, CInstance* other);
void kzl_Object_ObjRoomConfirmExit_Step_0(CInstance* self, CInstance* other);
