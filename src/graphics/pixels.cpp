#include "graphics/pixels.h"

#include <utility>

void Pixels_SetOpaque(uint8_t* pixels, int32_t width, int32_t height) {
    const int64_t count = static_cast<int64_t>(width) * height;
    for (int64_t i = 0; i < count; ++i) pixels[i * 4 + 3] = 255;
}

void Pixels_SwapRedBlue(uint8_t* pixels, int32_t width, int32_t height) {
    const int64_t count = static_cast<int64_t>(width) * height;
    for (int64_t i = 0; i < count; ++i) std::swap(pixels[i * 4], pixels[i * 4 + 2]);
}
