// The input box's own events: its Create with every default of its state, the editing Step (focus and caret by the
// pointer, drag selection, double-click word selection, the caret's blink, one key a step with Shift and Ctrl, the
// clipboard, undo and redo, the horizontal scroll) and the Game End that frees its two histories. The Draw is the
// box's drawing (input_box_drawing.h).
#pragma once

#include "core/code_link.h"

// The parent's PreCreate only.
void kzl_Object_ObjInputBoxNoSurface_PreCreate_0(CInstance* self, CInstance* other);
// The box on layer -100000 with every default of its state (no focus, no text, both carets at 0, the size of its
// sprite), and an undo stack holding the empty text over an empty redo stack.
void kzl_Object_ObjInputBoxNoSurface_Create_0(CInstance* self, CInstance* other);
// Follows the pointer every step; while the box has the focus, handles the key last reported, if any but Enter,
// then clears it, scrolls the moving end of the selection into view, keeps the text one line and the carets within
// it, and bounds the histories at 30 texts.
void kzl_Object_ObjInputBoxNoSurface_Step_0(CInstance* self, CInstance* other);
// Game End: destroys the undo and the redo stack.
void kzl_Object_ObjInputBoxNoSurface_Other_3(CInstance* self, CInstance* other);
// Clean Up, when the box is destroyed or leaves with its room: destroys the undo and the redo stack, as Game End does.
void kzl_Object_ObjInputBoxNoSurface_CleanUp_0(CInstance* self, CInstance* other);
