// The camera and view built-ins: cameras made, destroyed, applied and changed by id, and the port settings of the
// current room's views. The table is in registration order.
#pragma once

#include <span>

#include "core/builtin_group.h"

std::span<const BuiltinSpec> CameraBuiltins();
