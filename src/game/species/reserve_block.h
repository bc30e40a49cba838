// The reserve block (ObjInvisibleBlockReserve): an invisible block a moving unit puts on the cell it is about to
// enter, so that no other unit plans a move into it. ReserveUnitSpace makes it and sets its alarm to the steps the
// unit needs to cross the cell (one step when nothing does); when the alarm runs out the block removes itself. It
// never moves and shows only in debug mode.
#pragma once

#include "core/code_link.h"

void kzl_Object_ObjInvisibleBlockReserve_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_ObjInvisibleBlockReserve_Create_0(CInstance* self, CInstance* other);
void kzl_Object_ObjInvisibleBlockReserve_Alarm_0(CInstance* self, CInstance* other);
// Its depth follows its foot line only while it is shown; the block parent's End Step does not run for it.
void kzl_Object_ObjInvisibleBlockReserve_Step_2(CInstance* self, CInstance* other);
