/*
 * Works on RGBA pictures of four bytes per pixel, row by row, with colour not multiplied by alpha.
 * Laying over and mixing change the picture they are given, while the outline is drawn into a
 * copy. Loading keeps the order of the paths.
 */
#include "picture_compose.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace datafile {

std::vector<std::string> Picture_Words(const std::string& list) {
    std::istringstream words(list);
    std::vector<std::string> out;
    for (std::string word; words >> word;) out.push_back(word);
    return out;
}

std::vector<RgbaPicture> Picture_LoadAll(const std::vector<std::string>& paths) {
    std::vector<RgbaPicture> out;
    out.reserve(paths.size());
    for (const std::string& path : paths) out.push_back(Picture_Load(path));
    return out;
}

void Picture_Over(RgbaPicture& canvas, const RgbaPicture& picture, int32_t left, int32_t top, bool wrapAcross) {
    // An empty canvas has nothing to draw on, and the wrap below would divide by its width.
    if (canvas.width <= 0) return;
    for (int32_t y = 0; y < picture.height; ++y) {
        const int32_t cy = top + y;
        if (cy < 0 || cy >= canvas.height) continue;
        for (int32_t x = 0; x < picture.width; ++x) {
            int32_t cx = left + x;
            if (wrapAcross) {
                // The remainder of a negative number is negative in C++, hence the second step: on
                // a canvas 8 wide, -1 gives -1, then 7. Only columns wrap; rows outside are
                // dropped above.
                cx = ((cx % canvas.width) + canvas.width) % canvas.width;
            } else if (cx < 0 || cx >= canvas.width) {
                continue;
            }
            const uint8_t* p = &picture.pixels[(static_cast<size_t>(y) * picture.width + x) * 4];
            // Besides saving work, this keeps out above 0 for the division below, even on a clear
            // canvas.
            if (p[3] == 0) continue;
            uint8_t* q = &canvas.pixels[(static_cast<size_t>(cy) * canvas.width + cx) * 4];
            // a is the picture's share and b what the canvas still shows through it. Alpha 128
            // over an opaque pixel gives a = 0.502, b = 0.498 and out = 1; over a clear pixel b is
            // 0 and the picture's colour is taken unchanged.
            const float a = p[3] / 255.0f, b = q[3] / 255.0f * (1.0f - a), out = a + b;
            for (int c = 0; c < 3; ++c) q[c] = static_cast<uint8_t>(std::lround((p[c] * a + q[c] * b) / out));
            q[3] = static_cast<uint8_t>(std::lround(out * 255.0f));
        }
    }
}

RgbaPicture Picture_Outline(const RgbaPicture& picture) {
    // Pale and a quarter clear: bright enough to read on the darkest tile, soft enough on the board's ground.
    constexpr uint8_t kRim[4] = {0xF0, 0xEC, 0xE0, 0xC0};
    constexpr uint8_t kSolid = 128;
    // Places outside the picture count as not solid, so neighbours can be asked for at the edges.
    auto solid = [&](int32_t x, int32_t y) {
        return x >= 0 && y >= 0 && x < picture.width && y < picture.height &&
               picture.pixels[(static_cast<size_t>(y) * picture.width + x) * 4 + 3] >= kSolid;
    };
    // The test reads the source and the rim goes into the copy; drawn in place, rim pixels at
    // alpha 0xC0 would count as solid and the rim would spread.
    RgbaPicture out = picture;
    for (int32_t y = 0; y < picture.height; ++y) {
        for (int32_t x = 0; x < picture.width; ++x) {
            if (solid(x, y)) continue;
            bool touches = false;
            // Diagonal neighbours count too. The size stays the same, so a figure that reaches the
            // border gets no rim on that side.
            for (int32_t dy = -1; dy <= 1; ++dy) {
                for (int32_t dx = -1; dx <= 1; ++dx) touches |= solid(x + dx, y + dy);
            }
            if (touches) std::copy(kRim, kRim + 4, &out.pixels[(static_cast<size_t>(y) * out.width + x) * 4]);
        }
    }
    return out;
}

void Picture_MixTowards(RgbaPicture& picture, uint32_t rgb, float share) {
    const float target[3] = {static_cast<float>((rgb >> 16) & 0xFF), static_cast<float>((rgb >> 8) & 0xFF),
                             static_cast<float>(rgb & 0xFF)};
    for (size_t i = 0; i + 3 < picture.pixels.size(); i += 4) {
        for (int c = 0; c < 3; ++c) {
            // For example, 100 moved a share of 0.25 towards 200 gives 125.
            const float v = picture.pixels[i + c] + (target[c] - picture.pixels[i + c]) * share;
            picture.pixels[i + c] = static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
        }
    }
}

}  // namespace datafile
