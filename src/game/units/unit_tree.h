// The board objects' tree: the root (ObjGrandParent) and its three families, units (ObjParentUnit), scenery blocks
// (ObjParentBlock) and decorations (ObjParentDeco). Their Create scripts give every board instance its complete set
// of variables before the object's own code runs; their events pass each step, draw and end on to the unit code.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// An event handler that only runs the parent's handler of the same event, in a trace frame of the given name.
void BoardObject_PassToParent(CInstance* self, CInstance* other, const char* name);
// The Destroy handler of board objects that own only their look list: frees `_SpecList` while it is a list.
void BoardObject_FreeSpecList(CInstance* self, CInstance* other, const char* name);

// The Create scripts, each run as the new instance from its object's Create event; the three family scripts begin
// with the root's.
TaggedValue& kzl_Script_GrandParenCreate(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args);
TaggedValue& kzl_Script_UnitParentCreate(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args);
TaggedValue& kzl_Script_BlockParentCreate(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args);
TaggedValue& kzl_Script_DecoParentCreate(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args);

void kzl_Object_ObjGrandParent_Create_0(CInstance* self, CInstance* other);
void kzl_Object_ObjGrandParent_PreCreate_0(CInstance* self, CInstance* other);

void kzl_Object_ObjParentBlock_Create_0(CInstance* self, CInstance* other);
void kzl_Object_ObjParentBlock_Destroy_0(CInstance* self, CInstance* other);
void kzl_Object_ObjParentBlock_Step_2(CInstance* self, CInstance* other);
void kzl_Object_ObjParentBlock_Draw_0(CInstance* self, CInstance* other);
void kzl_Object_ObjParentBlock_PreCreate_0(CInstance* self, CInstance* other);

void kzl_Object_ObjParentDeco_Create_0(CInstance* self, CInstance* other);
void kzl_Object_ObjParentDeco_Destroy_0(CInstance* self, CInstance* other);
// The decoration leaves the board once it stands outside the room's band and the stage.
void kzl_Object_ObjParentDeco_Step_2(CInstance* self, CInstance* other);
void kzl_Object_ObjParentDeco_Draw_0(CInstance* self, CInstance* other);
void kzl_Object_ObjParentDeco_PreCreate_0(CInstance* self, CInstance* other);

void kzl_Object_ObjParentUnit_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_ObjParentUnit_Create_0(CInstance* self, CInstance* other);
void kzl_Object_ObjParentUnit_Destroy_0(CInstance* self, CInstance* other);
void kzl_Object_ObjParentUnit_Step_1(CInstance* self, CInstance* other);
void kzl_Object_ObjParentUnit_Step_0(CInstance* self, CInstance* other);
void kzl_Object_ObjParentUnit_Step_2(CInstance* self, CInstance* other);
void kzl_Object_ObjParentUnit_Collision_512be3c5_42b2_4949_9da5_b453331e3630(CInstance* self, CInstance* other);
// User event 0: the unit's tint back to white.
void kzl_Object_ObjParentUnit_Other_10(CInstance* self, CInstance* other);
// Game end: the unit destroys itself, which frees what it owns.
void kzl_Object_ObjParentUnit_Other_3(CInstance* self, CInstance* other);
void kzl_Object_ObjParentUnit_Draw_0(CInstance* self, CInstance* other);
