/*
 * Works on colours packed with red in the low byte: one function blends two of them channel by
 * channel, the other builds one from hue, saturation and value. Neither keeps state.
 */
#include "particles/particle_colour.h"

#include <algorithm>
#include <cmath>

int32_t Colour_Merge(int32_t colour1, int32_t colour2, float amount) {
    int32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const auto a = static_cast<float>((colour1 >> shift) & 0xFF), b = static_cast<float>((colour2 >> shift) & 0xFF);
        const auto channel = static_cast<int32_t>(std::nearbyint(a * (1.0f - amount) + b * amount));
        // The mask wraps instead of clamping: 0 and 200 at amount 2 give 400, kept as 144.
        out |= (channel & 0xFF) << shift;
    }
    return out;
}

int32_t Colour_FromHSV(int32_t hue, int32_t saturation, int32_t value) {
    double h = hue * 360.0 / 255.0;
    // Hue 255 is exactly 360 degrees, sector 6, which the default case would turn magenta instead
    // of red.
    if (h == 360.0) h = 0.0;
    const double s = saturation / 255.0, v = value / 255.0;
    double r = v, g = v, b = v;
    if (s != 0.0) {
        const int sector = static_cast<int>(h / 60.0);
        const double f = h / 60.0 - sector;
        const double p = v * (1.0 - s), q = v * (1.0 - f * s), t = v * (1.0 - (1.0 - f) * s);
        switch (sector) {
            case 0: r = v, g = t, b = p; break;
            case 1: r = q, g = v, b = p; break;
            case 2: r = p, g = v, b = t; break;
            case 3: r = p, g = q, b = v; break;
            case 4: r = t, g = p, b = v; break;
            default: r = v, g = p, b = q; break;
        }
    }
    const auto byte = [](double x) { return std::clamp(static_cast<int32_t>(x * 255.0 + 0.5), 0, 255); };
    return byte(r) + byte(g) * 256 + byte(b) * 65536;
}
