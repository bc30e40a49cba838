// ObjLabelTitle, the caption at the top left of view 0 during play: the player's animal, the difficulty and the
// level ("BlackBear - Easy Level 3", with the board section and its chunk room in debug mode), or the game's title
// while no level runs. Only rooms place one; it reads globals only.
#pragma once

#include "core/code_link.h"

void kzl_Object_ObjLabelTitle_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_ObjLabelTitle_Create_0(CInstance* self, CInstance* other);
// Rebuilds the caption and draws it in font 2 and yellow over a black shadow two pixels right; afterwards font 1,
// left and top alignment and alpha 1. While the food-web screen or the in-game menu is open it draws nothing and
// leaves the draw state as it was.
void kzl_Object_ObjLabelTitle_Draw_0(CInstance* self, CInstance* other);
