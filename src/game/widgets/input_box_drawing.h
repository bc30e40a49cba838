// The input box's drawing: its fill, its outline while it has the focus, the characters that fit between its
// margins at its scroll, and, while focused, the selection highlight with the selected text redrawn over it or the
// blinking caret, both kept between the margins. The box draws no offscreen surface; it expects left and top text
// alignment, and leaves the alpha at 1 and the font at its own.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

void kzl_Object_ObjInputBoxNoSurface_Draw_0(CInstance* self, CInstance* other);

// (x1, y1, x2, y2, width): the rectangle's outline, width thick and centred on its edges with square outer corners,
// in the current colour and alpha; the corners may come in any order. Answers 0.
TaggedValue& kzl_Script_draw_rectangle_width(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                             TaggedValue** args);
