// The burst of a unit taken off the board: ObjBreakableParent, placed by the unit with its sprite, the tint and the
// speed ranges, cuts frame 0 of the sprite into random pieces (ObjBreakableChunk) at its first Begin Step and goes.
// The pieces fly up and out, fall under a constant pull, slow down sideways, fade and go at the first draw that
// leaves them fainter than 0.2. No other object reads them.
#pragma once

#include "core/code_link.h"

void kzl_Object_ObjBreakableParent_PreCreate_0(CInstance* self, CInstance* other);
// A white tint and the default speed ranges, for a burst its creator leaves as it is.
void kzl_Object_ObjBreakableParent_Create_0(CInstance* self, CInstance* other);
// The pieces, more of them the larger the sprite's area (half as many while more than 50 are about), then the end
// of the parent, pieces or none.
void kzl_Object_ObjBreakableParent_Step_1(CInstance* self, CInstance* other);
// The parent shows nothing.
void kzl_Object_ObjBreakableParent_Draw_0(CInstance* self, CInstance* other);

void kzl_Object_ObjBreakableChunk_PreCreate_0(CInstance* self, CInstance* other);
// Layer -64, the slow-down, pull and fade of every piece, no animation and alpha 0.9.
void kzl_Object_ObjBreakableChunk_Create_0(CInstance* self, CInstance* other);
void kzl_Object_ObjBreakableChunk_Step_0(CInstance* self, CInstance* other);
// Fades the piece, draws its rectangle white and then, while at least 0.35 of its alpha is left, in its tint, unless
// it has left the stage's bottom or the room's left side; ends it when it is fainter than 0.2.
void kzl_Object_ObjBreakableChunk_Draw_0(CInstance* self, CInstance* other);
