// The board objects' tree: the root (ObjGrandParent) and its three families, units (ObjParentUnit), scenery blocks
// (ObjParentBlock) and decorations (ObjParentDeco). Their Create scripts give every board instance its complete set
// of variables before the object's own code runs. The unit parent's other events are in unit_parent_events.h.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// An event handler that runs a script without arguments as the event's instance, in a trace frame of the given name.
void BoardObject_RunScript(CInstance* self, CInstance* other, const char* name, CompiledScript script);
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
