// Degrees, radians and the smallest lengths and scales the pose still divides by.
#pragma once

#include <cmath>

namespace skeleton {

inline constexpr float kRadians = 3.1415927f / 180.0f;
inline constexpr float kDegrees = 180.0f / 3.1415927f;
inline constexpr float kTiny = 1e-5f;

// An angle in degrees brought into -180..180.
inline float WrapDegrees(float degrees) {
    degrees = std::fmod(degrees, 360.0f);
    if (degrees > 180.0f) return degrees - 360.0f;
    if (degrees < -180.0f) return degrees + 360.0f;
    return degrees;
}

}  // namespace skeleton
