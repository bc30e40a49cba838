// The instance alarms and the clock for periodic work and log lines: two alarm tests, a blocking pause, and the
// texts of a duration and of the current date and time.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

TaggedValue& kzl_Script_AlarmExpired(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args);
TaggedValue& kzl_Script_AlarmRestartIfExpired(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                              TaggedValue** args);
TaggedValue& kzl_Script_GetTodayString(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args);
TaggedValue& kzl_Script_TimeDelayMsec(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args);
TaggedValue& kzl_Script_TimeToStr(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args);
