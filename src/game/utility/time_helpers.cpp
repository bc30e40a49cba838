#include "game/utility/time_helpers.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/utility/logic_helpers.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

// The alarm number: the argument truncated to a whole number.
int32_t AlarmNumber(const Value& n) { return static_cast<int32_t>(n.Int64()); }

}  // namespace

// Expired means exactly -1: an alarm holding 0 (its event ran this step) or a count is not.
TaggedValue& kzl_Script_AlarmExpired(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_AlarmExpired");
    return Return(result, s.Var(builtin_var::alarm, AlarmNumber(Argument(argc, args, 0))) == -1 ? 1 : 0);
}

// Starts the alarm with the period only when it is off; a running alarm is never touched. Called once a step it
// answers 1 at the first call and then every period + 1 steps.
TaggedValue& kzl_Script_AlarmRestartIfExpired(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                              TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_AlarmRestartIfExpired");
    const int32_t n = AlarmNumber(Argument(argc, args, 0));
    if (s.Var(builtin_var::alarm, n) != -1) return Return(result, 0);
    s.SetVar(builtin_var::alarm, Argument(argc, args, 1), n);
    return Return(result, 1);
}

// Holds the main thread: reads current_time until the delay has passed, with no sleep between the reads.
TaggedValue& kzl_Script_TimeDelayMsec(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_TimeDelayMsec");
    const Value end = s.Var(builtin_var::current_time) + Argument(argc, args, 0);
    while (s.Var(builtin_var::current_time) < end) {
    }
    return Return(result, 0);
}

// "  T[2 min, 5.50 sec]": the minutes only from 60 seconds on, and never folded into hours.
TaggedValue& kzl_Script_TimeToStr(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                  TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_TimeToStr");
    const Value seconds = Argument(argc, args, 0);
    if (seconds == 0) return Return(result, "");
    const Value minutesShown = seconds < 60 ? 0 : 1;
    const Value minutes = Value::Int64(seconds.Int64() / 60);
    Value text = kzl::CallScript(s, kzl_Script_Iff, minutesShown, fn::string(s, minutes) + " min, ", "");
    text += fn::string(s, kzl::CallScript(s, kzl_Script_GetMod, seconds, 60)) + " sec";
    return Return(result, Value("  T[") + text + "]");
}

// " Time: 9:5:3 Date: 1/2/2026.": the clock is read anew for each part, and nothing is padded.
TaggedValue& kzl_Script_GetTodayString(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_GetTodayString");
    const Value hour = s.Var(builtin_var::current_hour);
    const Value minute = s.Var(builtin_var::current_minute);
    const Value second = s.Var(builtin_var::current_second);
    const Value day = s.Var(builtin_var::current_day);
    const Value month = s.Var(builtin_var::current_month);
    const Value year = s.Var(builtin_var::current_year);
    const Value time =
        Value(" Time: ") + fn::string(s, hour) + ":" + fn::string(s, minute) + ":" + fn::string(s, second);
    const Value date =
        Value(" Date: ") + fn::string(s, day) + "/" + fn::string(s, month) + "/" + fn::string(s, year) + ".";
    return Return(result, time + date);
}
