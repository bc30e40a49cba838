// The small buttons that choose how the player enters a name and how they point: ObjButtonKb leads to the players
// screen for typing with the keyboard, ObjButtonTouchScreen to the players screen with the on-screen keyboard,
// ObjButtonExitVkb (a pulsing button) back to the main menu, and ObjInputToggle switches the pointer between mouse
// and touch screen, showing what a press will switch to. Each is a child of the on-screen buttons' base, whose create
// and step run first; a press is a release of the pointer over the button's mask, wherever the press began. The rooms
// place them; the game code never creates them.
#pragma once

#include "core/code_link.h"
#include "core/game_code.h"

void kzl_Object_ObjButtonKb_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_ObjButtonKb_Create_0(CInstance* self, CInstance* other);
void kzl_Object_ObjButtonKb_Step_0(CInstance* self, CInstance* other);
void kzl_Object_ObjButtonKb_Draw_0(CInstance* self, CInstance* other);

void kzl_Object_ObjButtonTouchScreen_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_ObjButtonTouchScreen_Create_0(CInstance* self, CInstance* other);
void kzl_Object_ObjButtonTouchScreen_Step_0(CInstance* self, CInstance* other);
void kzl_Object_ObjButtonTouchScreen_Draw_0(CInstance* self, CInstance* other);

void kzl_Object_ObjButtonExitVkb_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_ObjButtonExitVkb_Create_0(CInstance* self, CInstance* other);
void kzl_Object_ObjButtonExitVkb_Step_0(CInstance* self, CInstance* other);
void kzl_Object_ObjButtonExitVkb_Draw_0(CInstance* self, CInstance* other);

void kzl_Object_ObjInputToggle_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_ObjInputToggle_Create_0(CInstance* self, CInstance* other);
// The base's hover delay ran out: the toggle shows itself.
void kzl_Object_ObjInputToggle_Alarm_0(CInstance* self, CInstance* other);
void kzl_Object_ObjInputToggle_Step_0(CInstance* self, CInstance* other);
void kzl_Object_ObjInputToggle_Draw_0(CInstance* self, CInstance* other);
