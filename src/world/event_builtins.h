// The event built-ins of the miscellaneous group, which run another event for the calling instance, and their
// direct entry points for compiled code.
#pragma once

#include <cstdint>
#include <span>

#include "core/builtin_group.h"

class CInstance;

// event_inherited, event_perform, event_user, event_perform_object.
std::span<const BuiltinSpec> EventBuiltins();

// Runs the current event of the current event object's parent for self; nothing when that object or its parent
// does not exist.
void Event_Inherited(CInstance* self, CInstance* other);
// Runs user event n (other event 10 + n) of self's object.
void Event_User(CInstance* self, CInstance* other, int32_t n);
