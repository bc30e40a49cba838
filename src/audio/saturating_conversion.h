// Saturating conversions of the audio code's floats to integers: NaN gives 0 and a value past the integer's range
// its nearest end, where a plain cast is undefined.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

// A sample on the 16-bit scale, truncated toward zero.
inline int16_t Audio_SaturateInt16(float value) {
    return std::isnan(value) ? 0 : static_cast<int16_t>(std::clamp(value, -32768.0f, 32767.0f));
}
