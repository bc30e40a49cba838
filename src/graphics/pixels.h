// Fixes of 32-bit pixel blocks (red, green, blue, alpha; width x height) before an image is saved.
#pragma once

#include <cstdint>

// Every alpha byte made 255.
void Pixels_SetOpaque(uint8_t* pixels, int32_t width, int32_t height);
// Red and blue swapped in every pixel.
void Pixels_SwapRedBlue(uint8_t* pixels, int32_t width, int32_t height);
