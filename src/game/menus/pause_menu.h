// ObjRoomPopupGameMenu, the pause menu over a level: the pause button creates it once the game is paused. Its Create
// builds the " PAUSE " window, centred in view 0 and 4 pixels lower, with the music and sound sliders and the
// restart, abandon and continue buttons, and hides the level's foreground layers; its Destroy shows them again.
// Every control acts through the menu callbacks; the controller has no step or drawing of its own.
#pragma once

#include "core/code_link.h"

void kzl_Object_ObjRoomPopupGameMenu_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_ObjRoomPopupGameMenu_Create_0(CInstance* self, CInstance* other);
void kzl_Object_ObjRoomPopupGameMenu_Destroy_0(CInstance* self, CInstance* other);
