// The input box's interface: the scripts through which other objects create a one-line text box, give it text and
// read it back, work with its selection and change its look. A box is an instance of ObjInputBoxNoSurface and keeps
// its whole state in its InputBox… variables; box is the id inputbox_create answers. No script checks the box or the
// values it is given.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// (x, y, width, height, margin_x, margin_y, text, font): a new box at (x, y) with its create defaults (no focus, both
// carets at 0, the default colours), then the size, margins, text and font given; the text goes on the undo stack
// over the empty one and the redo stack is cleared. Answers the box's id.
TaggedValue& kzl_Script_inputbox_create(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args);
// (box, text): the box's new text, pushed on its undo stack with the redo stack cleared; focus, carets and scroll
// stay as they are.
TaggedValue& kzl_Script_inputbox_set_text(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args);
// (box): deletes the characters between the two carets and puts both at the smaller; nothing when they are equal.
// Records nothing for undo.
TaggedValue& kzl_Script_inputbox_delete_selection(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                  TaggedValue** args);
// (box): the text between the two carets, "" when they are equal.
TaggedValue& kzl_Script_inputbox_get_selection(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                               TaggedValue** args);
// (box, stroke colour, stroke alpha, fill colour, fill alpha, font colour, font alpha, caret colour, caret alpha,
// selection colour, selection alpha, selected-text colour, selected-text alpha).
TaggedValue& kzl_Script_inputbox_set_colours(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                             TaggedValue** args);

// The plain accessors, each reading or writing one value of the box (the getters answer it, the setters 0).
TaggedValue& kzl_Script_inputbox_get_text(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args);
TaggedValue& kzl_Script_inputbox_get_font(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args);
TaggedValue& kzl_Script_inputbox_set_font(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args);
// The outline's line width.
TaggedValue& kzl_Script_inputbox_get_stroke(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args);
TaggedValue& kzl_Script_inputbox_set_stroke(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args);
TaggedValue& kzl_Script_inputbox_get_width(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                           TaggedValue** args);
TaggedValue& kzl_Script_inputbox_get_height(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args);
// (box, width, height).
TaggedValue& kzl_Script_inputbox_set_size(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args);
TaggedValue& kzl_Script_inputbox_get_margin_x(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                              TaggedValue** args);
TaggedValue& kzl_Script_inputbox_get_margin_y(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                              TaggedValue** args);
// (box, margin_x, margin_y).
TaggedValue& kzl_Script_inputbox_set_margins(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                             TaggedValue** args);
// The box instance's own x and y.
TaggedValue& kzl_Script_inputbox_get_x(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args);
TaggedValue& kzl_Script_inputbox_get_y(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args);
// (box, x, y).
TaggedValue& kzl_Script_inputbox_set_position(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                              TaggedValue** args);
