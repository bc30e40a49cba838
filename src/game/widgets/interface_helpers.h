// The small helpers the interface screens share: a display scale from the screen's dots per inch, the size of
// view 0 copied into two globals, and two point-in-rectangle tests with strict edges, one for any point and one for
// the universal pointer.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// (): the geometric mean of the display's horizontal and vertical dots per inch over 120 (96 dpi gives 0.8).
TaggedValue& kzl_Script_dpi(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args);
// (): display_w and display_h take the width and height of view 0; answers 0.
TaggedValue& kzl_Script_adjust_view(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args);
// (x, y, x1, y1, x2, y2): 1 when the point lies strictly inside the rectangle, else 0.
TaggedValue& kzl_Script_in_bounds(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                  TaggedValue** args);
// (x1, y1, x2, y2): in_bounds for the universal pointer.
TaggedValue& kzl_Script_in_rectangle(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args);
