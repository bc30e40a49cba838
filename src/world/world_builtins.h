// The script-facing built-ins of objects, scripts and timelines, each table in registration order. The resource
// registrar adds them with Function_AddGroup.
#pragma once

#include <span>

#include "core/builtin_group.h"

std::span<const BuiltinSpec> ObjectBuiltins();
std::span<const BuiltinSpec> ScriptBuiltins();
std::span<const BuiltinSpec> TimeLineBuiltins();
