/*
 * Edits 32-bit pixel blocks in place. The two byte-wise passes treat each pixel on its own, while
 * background removal works on whole words and, with smooth, in two steps: it first clears the key
 * colour, then fades the pixels around whatever is clear.
 */
#include "graphics/pixels.h"

#include <algorithm>
#include <utility>
#include <vector>

void Pixels_SetOpaque(uint8_t* pixels, int32_t width, int32_t height) {
    const int64_t count = static_cast<int64_t>(width) * height;
    for (int64_t i = 0; i < count; ++i) pixels[i * 4 + 3] = 255;
}

void Pixels_SwapRedBlue(uint8_t* pixels, int32_t width, int32_t height) {
    const int64_t count = static_cast<int64_t>(width) * height;
    for (int64_t i = 0; i < count; ++i) std::swap(pixels[i * 4], pixels[i * 4 + 2]);
}

void Pixels_RemoveBackground(uint32_t* pixels, int32_t width, int32_t height, bool smooth) {
    if (width <= 0 || height <= 0) return;
    const size_t count = static_cast<size_t>(width) * height;
    // Rows run from the top, so the last row's first pixel is the key. Alpha is masked off, and
    // pixels match on colour alone.
    const uint32_t key = pixels[static_cast<size_t>(height - 1) * width] & 0xFFFFFFu;
    for (size_t i = 0; i < count; ++i) {
        if ((pixels[i] & 0xFFFFFFu) == key) pixels[i] &= 0xFFFFFFu;
    }
    if (!smooth) return;
    // Which pixels were clear before the fringe fades: one bit each, not a second copy of the image.
    std::vector<bool> clear(count);
    for (size_t i = 0; i < count; ++i) clear[i] = (pixels[i] >> 24) == 0;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            if (!clear[static_cast<size_t>(y) * width + x]) continue;
            for (int32_t ny = std::max(0, y - 1); ny <= std::min(height - 1, y + 1); ++ny) {
                for (int32_t nx = std::max(0, x - 1); nx <= std::min(width - 1, x + 1); ++nx) {
                    uint32_t& p = pixels[static_cast<size_t>(ny) * width + nx];
                    const uint32_t alpha = p >> 24;
                    // A pixel fades once per clear neighbour: an opaque one beside a straight
                    // clear edge has three and drops from 255 to 159. Below 0x20 it is left alone,
                    // so the subtraction cannot wrap.
                    if (alpha >= 0x20) p = (p & 0xFFFFFFu) | ((alpha - 0x20) << 24);
                }
            }
        }
    }
}
