// The global group of the built-in variable table, in its fixed order (argument_relative to
// font_texture_page_size); the platform group follows it.
#pragma once

#include <span>

#include "core/builtin_variables.h"

std::span<const BuiltinVariableSpec> GlobalVariables();
