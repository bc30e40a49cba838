// The older interface's per-background variables (visibility, foreground, image, position, size, tiling, scale,
// scroll speed, blend colour, alpha), read and written by property code 0 to 14 on the compatibility layer of a
// background slot, and the background colour and whether it shows on the colour layer.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// (code, slot) -> the property's value, or -1.
TaggedValue& kzl_Script___background_get(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args);
// (code, slot, value) -> the property as it reads after the write, or -1.
TaggedValue& kzl_Script___background_set(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args);
// (code, slot, [element, layer, foreground flag]) -> as __background_get.
TaggedValue& kzl_Script___background_get_internal(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                  TaggedValue** args);
// (code, slot, value, [element, layer, foreground flag]) -> -1.
TaggedValue& kzl_Script___background_set_internal(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                  TaggedValue** args);
TaggedValue& kzl_Script___background_get_showcolour(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                    TaggedValue** args);
TaggedValue& kzl_Script___background_set_colour(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                TaggedValue** args);
TaggedValue& kzl_Script___background_set_showcolour(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                    TaggedValue** args);
// (sprite) -> its name, "<undefined>" for a number that names no sprite.
TaggedValue& kzl_Script_background_get_name(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args);
TaggedValue& kzl_Script___init_background(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args);
