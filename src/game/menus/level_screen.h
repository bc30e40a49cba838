// ObjRoomLevels, the controller of the level-selection screen: a window holding one page of 50 numbered level
// tiles, five rows of ten, each tinted with its level's theme colour. A level the current animal has reached, the
// first level and the current level are open (the current one highlighted); every other level is locked. Picking an
// open tile hands its 0-based level to the level callback; Escape and the confirm input leave without picking.
#pragma once

#include "core/code_link.h"

void kzl_Object_ObjRoomLevels_PreCreate_0(CInstance* self, CInstance* other);
// In debug mode every level opens: the first tile fills the animal's list of scores up to the number of levels.
void kzl_Object_ObjRoomLevels_Create_0(CInstance* self, CInstance* other);
void kzl_Object_ObjRoomLevels_Step_0(CInstance* self, CInstance* other);
