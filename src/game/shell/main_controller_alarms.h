// The main controller's alarms, each the end of a developer aid that normal play never arms: alarm 0 clears the
// flashed debug message, alarm 1 marks the start of the QA run's next automatic level, alarm 2 centres the window.
#pragma once

#include "core/code_link.h"

void kzl_Object_ObjMain_Alarm_0(CInstance* self, CInstance* other);
void kzl_Object_ObjMain_Alarm_1(CInstance* self, CInstance* other);
void kzl_Object_ObjMain_Alarm_2(CInstance* self, CInstance* other);
