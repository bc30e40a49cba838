// The path built-ins, in registration order; the resource registrar adds them after the timeline built-ins.
#pragma once

#include <span>

#include "core/builtin_group.h"

std::span<const BuiltinSpec> PathBuiltins();
