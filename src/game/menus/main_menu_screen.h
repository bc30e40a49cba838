// ObjRoomMainMenu's Create, which builds the main menu in a frameless window: the welcome line and the button with
// the player's name that leads to the players screen, the pyramid of the thirteen animals to choose from (the apex
// on top, the first animal bottom left) and the row of five navigation buttons under their captions. It keeps no
// handle to any widget: the room's other events find the animal buttons by their ids.
#pragma once

#include "core/code_link.h"

void kzl_Object_ObjRoomMainMenu_Create_0(CInstance* self, CInstance* other);
