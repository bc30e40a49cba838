// The configuration file in the save area: a header section with the machine-wide settings and the name of the
// current player's section, and one section per player (at most 99). These scripts give the settings their
// defaults, create, check, read and write the file, find or create a player's section and write changes back, and
// hand the loaded settings to the setters that make them take effect.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// Characters of a player name kept in the file; a name typed longer is cut there.
inline constexpr int kStoredNameLength = 32;

TaggedValue& kzl_Script_MainCfgApply(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args);
TaggedValue& kzl_Script_MainCfgClear(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args);
TaggedValue& kzl_Script_MainCfgDefaultHdr(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args);
TaggedValue& kzl_Script_MainCfgDefaultUser(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                           TaggedValue** args);
TaggedValue& kzl_Script_MainCfgInit(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args);
TaggedValue& kzl_Script_MainCfgReadHdr(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args);
TaggedValue& kzl_Script_MainCfgReadUser(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args);
TaggedValue& kzl_Script_MainCfgReadUserSect(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args);
TaggedValue& kzl_Script_MainCfgUpdate(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args);
TaggedValue& kzl_Script_MainCfgWriteHdr(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args);
TaggedValue& kzl_Script_MainCfgWriteUser(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args);
TaggedValue& kzl_Script_MainCreateCfg(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args);
