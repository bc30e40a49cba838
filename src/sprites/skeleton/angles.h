// Degrees, radians and the smallest lengths and scales the pose still divides by.
#pragma once

namespace skeleton {

inline constexpr float kRadians = 3.1415927f / 180.0f;
inline constexpr float kDegrees = 180.0f / 3.1415927f;
inline constexpr float kTiny = 1e-5f;

}  // namespace skeleton
