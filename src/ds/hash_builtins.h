// The digest built-ins over texts.
#pragma once

#include <span>

#include "core/builtin_group.h"

// sha1_string_utf8; registered with the miscellaneous group.
std::span<const BuiltinSpec> HashBuiltins();
