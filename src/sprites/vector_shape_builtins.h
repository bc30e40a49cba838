// The vector-shape built-ins of the graphics group: draw_shape draws one shape of a vector sprite (opening and
// closing clip shapes), collision_shape tests a point against one, and draw_shape_string reads its values and
// draws nothing.
#pragma once

#include <span>

#include "core/builtin_group.h"

std::span<const BuiltinSpec> VectorShapeBuiltins();
