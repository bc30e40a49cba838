// The drawing built-ins of the graphics group: the draw state and its switches, the shapes, the user primitive,
// the clears and the pixel read-back; the colour built-ins and the screen saves.
#pragma once

#include <cstdint>
#include <span>

#include "core/builtin_group.h"

std::span<const BuiltinSpec> DrawBuiltins();
std::span<const BuiltinSpec> ColourBuiltins();

// The path drawing behind draw_path, registered by the path area; false when the path does not exist.
using PathDrawer = bool (*)(int32_t path, float x, float y, bool absolute);
void DrawBuiltins_SetPathDrawer(PathDrawer drawer);

// A room point to the window pixel it is drawn at through the current view, registered by the world; without it
// the point itself, rounded.
using RoomToWindow = void (*)(double x, double y, int32_t& windowX, int32_t& windowY);
void DrawBuiltins_SetRoomToWindow(RoomToWindow mapping);

// The HSV triple of a colour, each on the scale 0..255 (hue 255 is a full turn).
void Colour_ToHSV(uint32_t colour, float& hue, float& saturation, float& value);
// hue, saturation and value already clamped to 0..255.
uint32_t Colour_FromHSV(float hue, float saturation, float value);
