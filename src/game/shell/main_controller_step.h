// The main controller's Step: the frame's random percentage, and the drag of a borderless window by a strip along
// its top edge (a developer switch, off in play).
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// MainStep(): the step's work, in the controller; answers 0.
TaggedValue& kzl_Script_MainStep(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                 TaggedValue** args);

// ObjMain's Step event: MainStep.
void kzl_Object_ObjMain_Step_0(CInstance* self, CInstance* other);
