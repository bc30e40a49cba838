// ObjRoomOptions, the controller of the options screen: a window whose scroll box holds the game settings (full
// screen, custom cursor, the learn-to-play tutorial) and the player's preferences (game speed, difficulty, music and
// sound volumes, auto-play, telling predators and prey apart), each widget showing the setting as it is and writing
// it through the option callbacks the moment it is released. The OK button, Escape and the confirm input go back to
// the main menu, which writes the configuration.
#pragma once

#include "core/code_link.h"

void kzl_Object_ObjRoomOptions_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_ObjRoomOptions_Create_0(CInstance* self, CInstance* other);
void kzl_Object_ObjRoomOptions_Step_0(CInstance* self, CInstance* other);
