// What the built-in variables and the geometry setters read of an instance's sprite. Until the sprite area lands
// these are stand-ins that answer as for an instance whose sprite does not exist: no frames, no size.
#pragma once

#include <cstdint>

class CInstance;

// The size and origin of a sprite in pixels.
struct SpriteSize {
    int32_t width, height;
    int32_t xorigin, yorigin;
};

// False (out untouched) when no sprite has that index.
bool Sprite_GetSize(int32_t index, SpriteSize* out);
// The frame count of the instance's sprite as a float, 0 when the sprite does not exist.
float CInstance_ImageNumber(CInstance* instance);
// image_index, kept proportional first for an instance with a skeleton.
float CInstance_RescaleImageIndex(CInstance* instance);
