// The dialog box (ObjDialog): a tagged text box as wide as the view less 100 pixels and 100 high, its frame a sprite
// rendered once from the nine-frame dialog frame, with a portrait at its left, white text unless tags say otherwise
// and an icon in its bottom-right corner that shows whether the message is still being typed. A creator places it
// at the box's top-left corner and sets _text; it lays the text out in its next step and types it. It goes after
// its last message, at the end of the room or of the game, or when alarm 0 fires with _SelfDestruct set.
#pragma once

#include "core/code_link.h"

void kzl_Object_ObjDialog_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_ObjDialog_Create_0(CInstance* self, CInstance* other);
void kzl_Object_ObjDialog_Step_0(CInstance* self, CInstance* other);
void kzl_Object_ObjDialog_Draw_0(CInstance* self, CInstance* other);
void kzl_Object_ObjDialog_Alarm_0(CInstance* self, CInstance* other);
void kzl_Object_ObjDialog_Destroy_0(CInstance* self, CInstance* other);
// Room end.
void kzl_Object_ObjDialog_Other_5(CInstance* self, CInstance* other);
// Game end: the tables every box shares go first.
void kzl_Object_ObjDialog_Other_3(CInstance* self, CInstance* other);
