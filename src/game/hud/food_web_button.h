// ObjButtonFoodWeb, the HUD button that opens the food-web screen: a press on it plays the button sound, creates the
// screen's controller, deactivates the pause button, saves the game state and sets it to PAUSE and parks the camera,
// leaving the audio playing. Escape closes the screen only while the pointer is over the button. It draws the
// button's face (its sprite's last frame) with the selected animal's frame outlined on it, and a veil over the board
// while the screen is open; nothing at all while there is no player's animal. Its alarm 0 is the base's.
#pragma once

#include "core/code_link.h"

void kzl_Object_ObjButtonFoodWeb_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_ObjButtonFoodWeb_Create_0(CInstance* self, CInstance* other);
void kzl_Object_ObjButtonFoodWeb_Step_0(CInstance* self, CInstance* other);
void kzl_Object_ObjButtonFoodWeb_Draw_0(CInstance* self, CInstance* other);
