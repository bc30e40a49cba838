// The sprite drawing built-ins (draw_self, the draw_sprite family, sprite_get_uvs, sprite_get_texture) and the
// direct entry points that compiled game code calls without the built-in table.
#pragma once

#include <cstdint>
#include <span>

#include "core/builtin_group.h"

class CInstance;

std::span<const BuiltinSpec> SpriteDrawBuiltins();

// The instance's own sprite at its place, scale, angle, blend and alpha; "Trying to draw non-existing sprite."
// (non-fatal) without one.
void DrawSelf_Direct(CInstance* instance);
// A negative frame is the instance's image index truncated toward zero; a missing sprite raises
// "Unable to render sprite %d\n".
void DrawSprite_Direct(CInstance* instance, int32_t sprite, int32_t frame, float x, float y);
void DrawSpriteExt_Direct(CInstance* instance, int32_t sprite, int32_t frame, float x, float y, float xscale,
                          float yscale, float angle, int32_t colour, float alpha);
void DrawSpritePart_Direct(CInstance* instance, int32_t sprite, int32_t frame, float left, float top, float width,
                           float height, float x, float y);
// red + green x 256 + blue x 65536 in 32-bit arithmetic, unclamped.
int32_t MakeColourRGB_Direct(int32_t red, int32_t green, int32_t blue);
bool SurfaceSetTarget_Direct(int32_t surface);
