// The fifteen scripts that create the toolkit's widgets, one per kind (the scroll box's wrapper has none: adding a
// child to a scroll box makes it). Each runs as the instance that is to contain the new widget, makes the widget at
// (0, 0) (its Create handler setting its defaults), copies its arguments into the widget's variables, links the
// widget to the caller and answers the widget's id. Most widgets become the caller's child; a panel, a panel
// container and a scroll box only name the caller as their parent, and a window has no parent. Only the window and
// the container check that every argument was passed.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// (x, y, state, text, id, callback)
TaggedValue& kzl_Script_lightui_create_checkbox(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                TaggedValue** args);
// (x, y, w, h)
TaggedValue& kzl_Script_lightui_create_container(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                 TaggedValue** args);
// (x, y, sprite, frame, id, callback); the button takes its sprite's size once, when it is made.
TaggedValue& kzl_Script_lightui_create_icon_button(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                   TaggedValue** args);
// (x, y, text, font)
TaggedValue& kzl_Script_lightui_create_label(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                             TaggedValue** args);
// (x, y, text)
TaggedValue& kzl_Script_lightui_create_label_right_align(CInstance* self, CInstance* other, TaggedValue& result,
                                                         int argc, TaggedValue** args);
// (x, y, frame, locked, text, id, callback); the frame is kept within 0 to 3, a locked level's tile is inactive.
TaggedValue& kzl_Script_lightui_create_level_button(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                    TaggedValue** args);
// (x, y, frame, text); the frame is kept within 0 to 3.
TaggedValue& kzl_Script_lightui_create_level_complete_badge(CInstance* self, CInstance* other, TaggedValue& result,
                                                            int argc, TaggedValue** args);
// (x, y, width, text, id, callback)
TaggedValue& kzl_Script_lightui_create_menu_button(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                   TaggedValue** args);
// (colour), run as a panel container: the panel becomes its next page, numbered from 0 in order of creation.
TaggedValue& kzl_Script_lightui_create_panel(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                             TaggedValue** args);
// ()
TaggedValue& kzl_Script_lightui_create_panel_container(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                       TaggedValue** args);
// (x, y, state, text, value, id, callback); a radio made selected deselects every other radio of its id.
TaggedValue& kzl_Script_lightui_create_radio(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                             TaggedValue** args);
// (x offset, y offset, w, h, scroll step)
TaggedValue& kzl_Script_lightui_create_scroll_box(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                  TaggedValue** args);
// (x, y, width, value, id, callback); the value is rounded (halves to even) and kept within 0 to 100.
TaggedValue& kzl_Script_lightui_create_slider(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                              TaggedValue** args);
// (x, y, state, id, callback)
TaggedValue& kzl_Script_lightui_create_toggle(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                              TaggedValue** args);
// (x, y, w, h, caption, options); the window's place is its own, and its _id the empty string.
TaggedValue& kzl_Script_lightui_create_window(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                              TaggedValue** args);
