// The vector-shape built-ins of the graphics group (draw_shape, draw_shape_string, collision_shape). Until vector
// sprites carry shapes every sprite answers as one without shapes: nothing is drawn and no point is inside.
#pragma once

#include <span>

#include "core/builtin_group.h"

std::span<const BuiltinSpec> VectorShapeBuiltins();
