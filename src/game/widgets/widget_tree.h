// The core every widget of the light toolkit relies on. Widgets form a tree: each names its container in `_parent`
// and each container lists its widgets in `_children`. Once per step a widget takes its visibility and absolute
// place (`button_x`, `button_y`) from its parent, -4 in `_x` or `_y` centring it on that axis, and then tests the
// pointer against that place (`_hover`, both edges inside). A scroll box holds each of its widgets through a
// wrapper of its own. Every script runs as the widget (or container) that calls it and answers 0.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// lightui_add_child(child), run as the container.
TaggedValue& kzl_Script_lightui_add_child(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args);
// Every instance of the sixteen toolkit objects goes, whichever window it belongs to.
TaggedValue& kzl_Script_lightui_destroy_instances(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                  TaggedValue** args);
TaggedValue& kzl_Script_lightui_object_hover(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                             TaggedValue** args);
TaggedValue& kzl_Script_lightui_object_positioning(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                   TaggedValue** args);
// lightui_set_font_color(colour) and lightui_set_text(text) store their argument whatever its type.
TaggedValue& kzl_Script_lightui_set_font_color(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                               TaggedValue** args);
TaggedValue& kzl_Script_lightui_set_text(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args);
// The hover feedback: full brightness and 5 % larger while hovered, a light grey at full size otherwise.
TaggedValue& kzl_Script_lightuiHighLight(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args);
