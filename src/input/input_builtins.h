// The keyboard and mouse members of the interaction group (which the interaction group's table names in its own
// order), and the group of members that reach the system's own keyboard state, the waits and the legacy joystick.
#pragma once

#include <span>

#include "core/builtin_function.h"
#include "core/builtin_group.h"

void F_KeyboardCheck(TaggedValue& result, CInstance* self, CInstance* other, int argc, TaggedValue* args);
void F_KeyboardCheckPressed(TaggedValue& result, CInstance* self, CInstance* other, int argc, TaggedValue* args);
void F_KeyboardCheckReleased(TaggedValue& result, CInstance* self, CInstance* other, int argc, TaggedValue* args);
void F_MouseWheelDown(TaggedValue& result, CInstance* self, CInstance* other, int argc, TaggedValue* args);
void F_MouseWheelUp(TaggedValue& result, CInstance* self, CInstance* other, int argc, TaggedValue* args);
// Pump the window's messages, then clear all keyboard and mouse state.
void F_IoClear(TaggedValue& result, CInstance* self, CInstance* other, int argc, TaggedValue* args);
void F_IoHandle(TaggedValue& result, CInstance* self, CInstance* other, int argc, TaggedValue* args);
void F_DeviceMouseDbclickEnable(TaggedValue& result, CInstance* self, CInstance* other, int argc, TaggedValue* args);
void F_KeyboardClear(TaggedValue& result, CInstance* self, CInstance* other, int argc, TaggedValue* args);
void F_KeyboardGetMap(TaggedValue& result, CInstance* self, CInstance* other, int argc, TaggedValue* args);
void F_KeyboardSetMap(TaggedValue& result, CInstance* self, CInstance* other, int argc, TaggedValue* args);
void F_KeyboardUnsetMap(TaggedValue& result, CInstance* self, CInstance* other, int argc, TaggedValue* args);
void F_MouseClear(TaggedValue& result, CInstance* self, CInstance* other, int argc, TaggedValue* args);

std::span<const BuiltinSpec> SystemInputBuiltins();
