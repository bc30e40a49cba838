// The digest built-ins over texts.
#pragma once

#include <span>

#include "core/builtin_group.h"

// sha1_string_utf8; registered with the platform built-ins.
std::span<const BuiltinSpec> HashBuiltins();
