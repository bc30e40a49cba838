// ObjBButton, the main menu's large play button. It shows the animal whose icon the pointer is over, or else the
// player's own animal: its face, portrait and name, and for the player's own animal the difficulty and level line and
// the auto-play line. A release of the pointer over it plays the click and starts play with the current animal,
// difficulty and level. A child of the on-screen buttons' base, whose handlers run first.
#pragma once

#include "core/code_link.h"
#include "core/game_code.h"

void kzl_Object_ObjBButton_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_ObjBButton_Create_0(CInstance* self, CInstance* other);
void kzl_Object_ObjBButton_Step_0(CInstance* self, CInstance* other);
void kzl_Object_ObjBButton_Draw_0(CInstance* self, CInstance* other);
