// The surface and texture built-ins of the graphics group: creating, freeing, resizing and querying surfaces, the
// render-target stack, pixel reads, PNG saves, copies between surfaces, the draw_surface family, and the texture
// queries and sampler settings.
#pragma once

#include <cstdint>
#include <span>

#include "core/builtin_group.h"

std::span<const BuiltinSpec> SurfaceBuiltins();
std::span<const BuiltinSpec> TextureBuiltins();

// What the surface built-ins ask of the room: a resize of the application surface, which the room drawing applies at
// the next frame, and the current room's size (the region draw_surface_tiled fills). Registered at start-up.
struct SurfaceRoomHooks {
    void (*resizeApplicationSurface)(int32_t width, int32_t height) = nullptr;
    void (*roomSize)(int32_t& width, int32_t& height) = nullptr;
};
void SurfaceBuiltins_SetRoomHooks(const SurfaceRoomHooks& hooks);
