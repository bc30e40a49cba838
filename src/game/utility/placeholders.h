// Library scripts kept with their names and argument lists that do nothing: loading and saving a configuration
// map, loading a sprite from an address, reading the main configuration. Each answers the real 0.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

TaggedValue& kzl_Script_LoadCfgMap(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                   TaggedValue** args);
TaggedValue& kzl_Script_SaveCfgMap(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                   TaggedValue** args);
TaggedValue& kzl_Script_LoadSpriteFromURL(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args);
TaggedValue& kzl_Script_MainCfgReadData(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args);
