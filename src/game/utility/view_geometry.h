// The edges of view 0 and the tests and clamps against it, the stage (the playing area) and the room area: the
// geometry of the screen over the board. View 0 is read through the legacy view reader on every use, never kept.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

TaggedValue& kzl_Script_VX(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args);
TaggedValue& kzl_Script_VXW(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args);
TaggedValue& kzl_Script_VY(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args);
TaggedValue& kzl_Script_VYH(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args);
TaggedValue& kzl_Script_SnapTileViewX(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args);
TaggedValue& kzl_Script_SnapTileViewY(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args);
TaggedValue& kzl_Script_IsPointInView(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args);
TaggedValue& kzl_Script_WithinArena(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args);
TaggedValue& kzl_Script_WithinRoom(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                   TaggedValue** args);
