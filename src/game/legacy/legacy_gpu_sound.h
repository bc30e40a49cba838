// What remains of the older interface's GPU state and sound: fog, blend modes and the sound existence test, each
// a thin script over the runner's built-in, and __init_d3d, which the first global script runs to prepare the
// state the older 3-D drawing kept (nothing in the game reads it afterwards).
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

TaggedValue& kzl_Script___init_d3d(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                   TaggedValue** args);
TaggedValue& kzl_Script_d3d_set_fog(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args);
TaggedValue& kzl_Script_draw_set_blend_mode(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args);
TaggedValue& kzl_Script_draw_set_blend_mode_ext(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                TaggedValue** args);
TaggedValue& kzl_Script_sound_exists(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args);
