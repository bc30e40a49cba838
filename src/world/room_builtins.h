// The room-resource built-ins: they edit room resources, never the running copy of the current room.
#pragma once

#include <span>

#include "core/builtin_group.h"

std::span<const BuiltinSpec> RoomBuiltins();
