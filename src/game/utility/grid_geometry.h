// The board's 32-pixel tile grid: snapping coordinates to cell corners, rectangles whose corner stays within
// limits, a distance that gives up early on far targets, the search for a free straight escape from a cell and a
// square spiral of cell offsets.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

TaggedValue& kzl_Script_SnapTile(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                 TaggedValue** args);
TaggedValue& kzl_Script_SmartSnapTile(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args);
TaggedValue& kzl_Script_RectCreate(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                   TaggedValue** args);
TaggedValue& kzl_Script_RectOffset(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                   TaggedValue** args);
TaggedValue& kzl_Script_DistanceToObject(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args);
TaggedValue& kzl_Script_IsLineOfSight(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args);
TaggedValue& kzl_Script_GetSpiralArray(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args);
