// ObjButtonPause, the HUD button that pauses the level: a press on it or Escape creates the pause menu's controller,
// saves the game state and sets it to PAUSE, deactivates the food-web button, pauses every sound and parks the
// camera. While paused, Escape resumes the audio and closes the menu through the menu's own callback. It draws its
// face at (`_PauseButtonX`, `_PauseButtonY`) from view 0's corner, and the dark veil over the board while its menu
// is open.
#pragma once

#include "core/code_link.h"

void kzl_Object_ObjButtonPause_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_ObjButtonPause_Create_0(CInstance* self, CInstance* other);
void kzl_Object_ObjButtonPause_Step_0(CInstance* self, CInstance* other);
void kzl_Object_ObjButtonPause_Draw_0(CInstance* self, CInstance* other);
