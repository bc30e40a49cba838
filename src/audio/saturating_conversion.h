// Saturating conversions of the audio code's floats to integers (samples, milliseconds, the library's integer
// answers): NaN gives 0 and a value past the integer's range its nearest end, where a plain cast is undefined.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

// Truncated toward zero.
inline int32_t Audio_SaturateInt32(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(value);
}

// A sample on the 16-bit scale, truncated toward zero.
inline int16_t Audio_SaturateInt16(float value) {
    return std::isnan(value) ? 0 : static_cast<int16_t>(std::clamp(value, -32768.0f, 32767.0f));
}
