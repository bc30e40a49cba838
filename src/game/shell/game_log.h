// The game log: one script per level (trace, debug, information, warning, error). Each joins its arguments into
// one message, puts the level tag, the step counter and the time since start-up in front, and writes the line to
// the debug output and, while LogOnFile is 1, to the log file in the save area.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

TaggedValue& kzl_Script_DLog(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args);
TaggedValue& kzl_Script_ELog(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args);
TaggedValue& kzl_Script_GetFormattedLog(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args);
TaggedValue& kzl_Script_ILog(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args);
TaggedValue& kzl_Script_SaveLogOnFile(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args);
TaggedValue& kzl_Script_TLog(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args);
TaggedValue& kzl_Script_WLog(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args);
