// The game's main controller, ObjMain: one persistent instance from the first room to the end of the run. Its Create
// event starts the run: the global game variables get their start values, the random generator its seed, and the
// configuration, texts, music table and global structures are set up before the game state is left at PAUSE.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// MainCreate(): the run's start-up, with the controller as the running instance.
TaggedValue& kzl_Script_MainCreate(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                   TaggedValue** args);

// macros(), DocDesign() and DocPortNotes(): the homes of the named constants and of the design and porting notes.
// Each answers 0 and does nothing.
TaggedValue& kzl_Script_macros(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args);
TaggedValue& kzl_Script_DocDesign(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                  TaggedValue** args);
TaggedValue& kzl_Script_DocPortNotes(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args);

// ObjMain's Pre-create (the parent's handler only) and Create (MainCreate) events.
void kzl_Object_ObjMain_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_ObjMain_Create_0(CInstance* self, CInstance* other);
