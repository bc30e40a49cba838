#include "game/shell/game_log.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"

namespace {

using kzl::Value;

// A level function: nothing is built when MsgLog is above the level. A value whose text holds "=" leaves its
// bracket open, so the next value follows it inside the same brackets ("x=", 5 gives "[x=5] ").
TaggedValue& WriteLog(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args,
                      const char* name, int level, const char* tag) {
    kzl::Scope s(self, other, name);
    if (s.Global(var::MsgLog) > level) return kzl::Return(result, 0);
    Value message("");
    bool join = false;
    for (int i = 0; i < argc; ++i) {
        const Value text = fn::string(s, args[i]);
        if (!join) message += "[";
        message += text;
        join = fn::string_count(s, "=", text) != 0;
        if (!join) message += "] ";
    }
    const Value line = Value(tag) + kzl::CallScript(s, kzl_Script_GetFormattedLog, message);
    fn::show_debug_message(s, line);
    if (s.Global(var::LogOnFile) == 1) kzl::CallScript(s, kzl_Script_SaveLogOnFile, line);
    return kzl::Return(result, 0);
}

}  // namespace

TaggedValue& kzl_Script_TLog(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args) {
    return WriteLog(self, other, result, argc, args, "kzl_Script_TLog", 0, "TRACE");
}

TaggedValue& kzl_Script_DLog(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args) {
    return WriteLog(self, other, result, argc, args, "kzl_Script_DLog", 1, "@DBG@");
}

TaggedValue& kzl_Script_ILog(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args) {
    return WriteLog(self, other, result, argc, args, "kzl_Script_ILog", 2, "<INF>");
}

TaggedValue& kzl_Script_WLog(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args) {
    return WriteLog(self, other, result, argc, args, "kzl_Script_WLog", 3, "!WRN!");
}

TaggedValue& kzl_Script_ELog(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args) {
    return WriteLog(self, other, result, argc, args, "kzl_Script_ELog", 4, "*ERR*");
}

// " F:" step counter (mod 10000) " T:" milliseconds since start-up " - " text.
TaggedValue& kzl_Script_GetFormattedLog(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_GetFormattedLog");
    const Value step = fn::string(s, Value(s.Global(var::RoomHeartBeat)) % 10000);
    const Value time = fn::string(s, s.Var(builtin_var::current_time) - s.Global(var::CfgStatStartTime));
    return kzl::Return(result, Value(" F:") + step + " T:" + time + " - " + kzl::Argument(argc, args, 0));
}

// The file is opened and closed for every line. A file that cannot be opened is skipped (the line has reached
// the console already), so a bad log file name does not raise an error for every later line.
TaggedValue& kzl_Script_SaveLogOnFile(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_SaveLogOnFile");
    const Value file = fn::file_text_open_append(s, s.Global(var::CfgLogFile));
    if (file >= 0) {
        fn::file_text_write_string(s, file, kzl::Argument(argc, args, 0));
        fn::file_text_writeln(s, file);
        fn::file_text_close(s, file);
    }
    return kzl::Return(result, 0);
}
