// The instance built-ins of the game group: create, change, destroy, find and count instances, and activate and
// deactivate them. Activation changes the flags at once; the room moves the instances between its lists when the
// step applies the pending activation list.
#pragma once

#include <span>

#include "core/builtin_group.h"

class CInstance;

// withCreate: the data file is old enough to have instance_create.
std::span<const BuiltinSpec> InstanceBuiltins(bool withCreate);

// Sets or clears the deactivated flag and files the instance on the pending activation list.
void Instance_SetActivation(CInstance* instance, bool active);
