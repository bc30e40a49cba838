// Stand-ins for the widget scripts that other areas already call (the on-screen joystick), each under the script's
// own name and answering the neutral value until it is written, and for the input box's Create until its editing
// handlers are written.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// vstick_init(stick, x, y, radius, ...): sets up an on-screen joystick. Answers 0 and sets nothing up.
TaggedValue& kzl_Script_vstick_init(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args);

// vstick_step(stick): moves an on-screen joystick with the pointer. Answers 0 and moves nothing.
TaggedValue& kzl_Script_vstick_step(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args);

// vstick_reset(stick): takes an on-screen joystick away. Answers 0 and takes nothing away.
TaggedValue& kzl_Script_vstick_reset(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args);

// The input box's Create: the box on layer -100000 with every default of its state (no focus, no text, both carets
// at 0, the size of its sprite), and an undo stack holding the empty text over an empty redo stack.
void kzl_Object_ObjInputBoxNoSurface_Create_0(CInstance* self, CInstance* other);
