// ObjButtonParent, the base of the game's on-screen buttons. Each step it decides whether the pointer is over the
// button and, once the pointer has rested there for three seconds' worth of steps, lets the button show its tooltip
// (alarm 0 is that delay); at game end the button removes itself. A button with `_view` -4 is tested against its
// collision mask in room coordinates; any other `_view` places its rectangle relative to view 0, and names the view
// the button parks while its menu is open.
#pragma once

#include "core/code_link.h"
#include "core/game_code.h"

void kzl_Object_ObjButtonParent_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_ObjButtonParent_Create_0(CInstance* self, CInstance* other);
// The tooltip delay has run out.
void kzl_Object_ObjButtonParent_Alarm_0(CInstance* self, CInstance* other);
// Hover test and hover delay; every child runs it first.
void kzl_Object_ObjButtonParent_Step_0(CInstance* self, CInstance* other);
// Game End.
void kzl_Object_ObjButtonParent_Other_3(CInstance* self, CInstance* other);

// What the pause and food-web buttons share. Opening a menu: the view `_view` names, unless -4, is saved and parked
// at the room's top-left corner, following nothing (the menu callbacks put it back).
void HudButton_ParkView(kzl::Scope& s);
// The tooltip at the pointer once the hover delay has run out.
void HudButton_DrawTooltip(kzl::Scope& s);
// Escape (key 27) went down in this step.
bool HudButton_EscapePressed(kzl::Scope& s);
