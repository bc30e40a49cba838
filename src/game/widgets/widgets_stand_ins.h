// A stand-in for the input box's Create until its editing handlers are written.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// The input box's Create: the box on layer -100000 with every default of its state (no focus, no text, both carets
// at 0, the size of its sprite), and an undo stack holding the empty text over an empty redo stack.
void kzl_Object_ObjInputBoxNoSurface_Create_0(CInstance* self, CInstance* other);
