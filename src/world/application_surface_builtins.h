// The two switches of the application surface: whether the room is drawn into it at all, and whether the drawing
// pass itself copies it to the window.
#pragma once

#include <span>

#include "core/builtin_group.h"

// application_surface_enable, application_surface_draw_enable
std::span<const BuiltinSpec> ApplicationSurfaceBuiltins();
