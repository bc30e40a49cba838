// The math computations that compiled code calls directly, and the constants the math built-ins share.
#pragma once

#include <cstdint>

#include "core/tagged_value.h"

// Single-precision pi: every angle conversion of the runner uses it, not the double-precision value.
constexpr float kPiF = 3.1415927f;
constexpr double kPi = static_cast<double>(kPiF);  // 3.1415927410125732
constexpr float kRadiansPerDegreeF = kPiF / 180.0f;

double Math_Abs(double x);
// x raised to low, then lowered to high: a NaN bound is passed over, a NaN x stays NaN.
double Math_Clamp(double x, double low, double high);
// cos in double precision, magnitudes below 1e-5 answered as 0.
double Math_CosSnap(double x);
double Math_DegToRad(double x);
// lengthdir_x and lengthdir_y, in single precision.
double Math_LengthdirX(double length, double direction);
double Math_LengthdirY(double length, double direction);
// point_direction, in single precision: 0 up to, not including, 360, counter-clockwise with y pointing down.
double Math_PointDirection(double x1, double y1, double x2, double y2);
// -1, 0 or 1; NaN gives -1.
double Math_Sign(double x);
// max and min over count argument values: result (released first) receives a copy of the chosen value.
void Math_Max(TaggedValue* result, int32_t count, TaggedValue** args);
void Math_Min(TaggedValue* result, int32_t count, TaggedValue** args);
