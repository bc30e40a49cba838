// The gpu_ built-ins: a getter and a setter for each piece of GPU state (blending, alpha test, depth, culling, fog,
// colour mask, per-stage sampling), the state stack, the whole state to a ds_map and back, and the batch flushes.
// Also the registration of the "3D" group, whose contents depend on the data file's format.
#pragma once

#include <span>

#include "core/builtin_group.h"

// gpu_set_blendenable to gpu_set_tex_mip_enable_ext, then the getters, push, pop, get_state and set_state.
std::span<const BuiltinSpec> GpuStateBuiltins();
// draw_texture_flush and draw_flush.
std::span<const BuiltinSpec> GpuFlushBuiltins();

// The "3D" group: in the old format first the legacy 3D built-ins; always the matrix and frustum built-ins and the
// flushes; in the new format also the draw colour turned opaque white, the matrix stack, the gpu_ built-ins and the
// light built-ins, and the matrix stack's base made the identity.
void Builtins_Register3D(bool newFormat);
