// The backgrounds of tagged text boxes: a new one-frame sprite of the box's size, origin at its top-left corner,
// rendered once from a source sprite on a surface that is freed again. The caller owns the sprite. Each leaves the
// draw alpha at 1 and the draw colour white; the two that lay out pieces leave the normal blend mode.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// ctb_load_normal(sprite, width, height): frame 0 stretched over the whole box.
TaggedValue& kzl_Script_ctb_load_normal(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args);
// ctb_load_subimage(sprite, width, height): the nine frames of the sprite (corners, edges and centre in reading order
// of a 3 x 3 grid) laid out with the corners once and the edges and centre repeated whole.
TaggedValue& kzl_Script_ctb_load_subimage(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args);
// ctb_load_slice9(sprite, left, right, top, bottom, width, height): frame 0 cut by the four border sizes into nine
// slices, laid out as ctb_load_subimage lays out frames.
TaggedValue& kzl_Script_ctb_load_slice9(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args);
