// The custom cursor (ObjCursorGui, persistent): while the custom-cursor option is on, one instance draws the pointer
// sprite at the unified pointer in place of the system cursor, over every other layer. In full screen it first
// holds the pointer itself within view 0 across and within the room down. During play it also draws the on-screen
// joystick when that is switched on. MainCreateCustomCursor makes and removes it.
#pragma once

#include "core/code_link.h"

void kzl_Object_ObjCursorGui_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_ObjCursorGui_Create_0(CInstance* self, CInstance* other);
// Empty: it keeps the runner from drawing the instance's own sprite.
void kzl_Object_ObjCursorGui_Draw_0(CInstance* self, CInstance* other);
void kzl_Object_ObjCursorGui_Draw_73(CInstance* self, CInstance* other);
