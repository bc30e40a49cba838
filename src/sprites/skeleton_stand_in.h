// Stand-ins for the skeleton built-ins of the graphics group: each keeps its place and argument count in the
// built-in table and raises "<name>: skeleton sprites are not available yet" until skeleton sprites land.
#pragma once

#include <span>

#include "core/builtin_group.h"

std::span<const BuiltinSpec> SkeletonBuiltins();
