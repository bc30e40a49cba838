// The main controller's Draw End: two developer aids over the picture, each behind its own switch (both off in
// play): a line of the pointer's coordinates and buttons, and the picture of the borderless window's drag strip
// while the pointer is over it.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// MainDrawEnd(): the overlay, in the controller; answers 0.
TaggedValue& kzl_Script_MainDrawEnd(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args);

// ObjMain's Draw End event: MainDrawEnd.
void kzl_Object_ObjMain_Draw_73(CInstance* self, CInstance* other);
