// The older interface's single tiles over the runner's layers: a tile id is the id of a tile element, a tile added
// at a depth goes onto the first listed layer of that depth (made when there is none), and the getters and setters
// forward to the layer tile built-ins, whose answers for an id that is no tile they keep.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

TaggedValue& kzl_Script_tile_add(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args);
TaggedValue& kzl_Script_tile_delete(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args);
TaggedValue& kzl_Script_tile_get_alpha(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args);
TaggedValue& kzl_Script_tile_get_background(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args);
TaggedValue& kzl_Script_tile_get_blend(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args);
TaggedValue& kzl_Script_tile_get_depth(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args);
TaggedValue& kzl_Script_tile_get_height(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args);
TaggedValue& kzl_Script_tile_get_ids(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args);
TaggedValue& kzl_Script_tile_get_left(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args);
TaggedValue& kzl_Script_tile_get_top(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args);
TaggedValue& kzl_Script_tile_get_width(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args);
TaggedValue& kzl_Script_tile_get_x(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                   TaggedValue** args);
TaggedValue& kzl_Script_tile_get_xscale(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args);
TaggedValue& kzl_Script_tile_get_y(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                   TaggedValue** args);
TaggedValue& kzl_Script_tile_get_yscale(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args);
TaggedValue& kzl_Script_tile_set_alpha(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args);
TaggedValue& kzl_Script_tile_set_blend(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args);
TaggedValue& kzl_Script_tile_set_scale(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args);
