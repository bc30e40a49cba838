// The main controller's Game End: what the game built at start-up is released, and every variable that held it is
// left at 0 or -4, so nothing refers to a released structure afterwards. Its Destroy event does nothing.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// MainDestroy(): the default cursor back, the score lists, the level and food-web tables, the catalogue and
// configuration maps, the selection maps and the event queue destroyed, the four channels' sounds stopped and the
// name box and tooltip destroyed; answers 0.
TaggedValue& kzl_Script_MainDestroy(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args);

// ObjMain's Game End event (MainDestroy) and Destroy event (nothing).
void kzl_Object_ObjMain_Other_3(CInstance* self, CInstance* other);
void kzl_Object_ObjMain_Destroy_0(CInstance* self, CInstance* other);
