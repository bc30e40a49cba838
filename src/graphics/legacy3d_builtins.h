// The old-format 3D built-ins: 3D mode and its switches, primitives and shapes, the legacy projections, the world
// transforms and their stack, models, and the lights (whose routines also serve the new-format light built-ins).
#pragma once

#include <span>

#include "core/builtin_group.h"

// d3d_start to d3d_set_zwriteenable (old format only).
std::span<const BuiltinSpec> Legacy3DSwitchBuiltins();
// d3d_primitive_begin to d3d_draw_floor (old format only).
std::span<const BuiltinSpec> Legacy3DPrimitiveBuiltins();
// d3d_set_projection to d3d_set_projection_perspective, then the transform built-ins (old format only).
std::span<const BuiltinSpec> Legacy3DTransformBuiltins();
// d3d_model_create to d3d_model_floor (old format only).
std::span<const BuiltinSpec> Legacy3DModelBuiltins();
// d3d_light_define_ambient to d3d_set_lighting, Quib_EnableAlphaBlend and draw_enable_alphablend (old format only).
std::span<const BuiltinSpec> Legacy3DLightBuiltins();
// draw_light_define_ambient to draw_get_lighting (new format only).
std::span<const BuiltinSpec> LightBuiltins();
