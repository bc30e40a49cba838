// The external-call built-ins: functions of extension libraries defined and called by game code, and the options
// of extensions. Both are members of the miscellaneous group.
#pragma once

#include <span>

#include "core/builtin_group.h"

std::span<const BuiltinSpec> ExternalCallBuiltins();     // external_define .. external_call8
std::span<const BuiltinSpec> ExtensionOptionBuiltins();  // extension_get_string
