// Fixes of 32-bit pixel blocks (red, green, blue, alpha; width x height) before an image is saved.
#pragma once

#include <cstdint>

// Every alpha byte made 255.
void Pixels_SetOpaque(uint8_t* pixels, int32_t width, int32_t height);
// Red and blue swapped in every pixel.
void Pixels_SwapRedBlue(uint8_t* pixels, int32_t width, int32_t height);
// Words 0xAABBGGRR: pixels of the bottom-left pixel's colour become transparent; with smooth, the 3 x 3 neighbours
// of a transparent pixel lose 0x20 of alpha.
void Pixels_RemoveBackground(uint32_t* pixels, int32_t width, int32_t height, bool smooth);
