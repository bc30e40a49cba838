/*
 * Handles three timer events of the controller, each independent of the others: one resets a
 * global text, one may log a line, one calls a window builtin.
 */
#include "game/shell/main_controller_alarms.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/shell/game_log.h"

void kzl_Object_ObjMain_Alarm_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjMain_Alarm_0");
    s.Global(var::DebugMsg) = "";
}

void kzl_Object_ObjMain_Alarm_1(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjMain_Alarm_1");
    // At a timeout of 0 or below the alarm passes silently.
    if (s.Global(var::TestQATimeout) > 0) kzl::CallScript(s, kzl_Script_ILog, "Test QA: Starting new session...");
}

void kzl_Object_ObjMain_Alarm_2(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjMain_Alarm_2");
    fn::window_center(s);
}
