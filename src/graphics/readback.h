// Pixels between the device and memory: reading a rectangle of a texture or of the frame, writing a rectangle into
// a texture, and drawing part of one texture onto the current target at pixel scale.
#pragma once

#include <cstdint>

struct TextureObject;

// The part of the rectangle (x, y, width, height) that lies on an area of the given size, worked out in 64 bits;
// false, with the rectangle unchanged, when none of it does.
bool GR_ClipToSize(int32_t sizeWidth, int32_t sizeHeight, int32_t& x, int32_t& y, int32_t& width, int32_t& height);
// A zeroed block of width x height x 4 bytes holding the part of the rectangle that lies inside the texture (rows
// from the top); none when nothing of it does or a side is larger than the largest texture. The caller frees it
// with MemoryManager::Free.
uint8_t* GR_ReadTexture(TextureObject* texture, int32_t x, int32_t y, int32_t width, int32_t height);
uint8_t* GR_ReadTextureRect(TextureObject* texture, int32_t x, int32_t y, int32_t width, int32_t height);
// The same from the screen target the frame is drawn into.
uint8_t* GR_ReadBackBuffer(int32_t x, int32_t y, int32_t width, int32_t height);
// The rectangle of a surface; a rectangle reaching outside it is reported and its outside part left zero. None
// without a device, for a missing surface, an empty size or a side larger than the largest texture.
uint8_t* Surface_GrabBitmap(int32_t id, int32_t x, int32_t y, int32_t width, int32_t height);
// The pixel at (x, y) of the frame, 0 when it cannot be read.
uint32_t GR_GetPixel(int32_t x, int32_t y);
void GR_WriteTexture(const uint8_t* pixels, TextureObject* texture, int32_t x, int32_t y, int32_t width,
                     int32_t height);
void Surface_CopyPart(TextureObject* destination, float x, float y, TextureObject* source, float sourceX,
                      float sourceY, float width, float height);
