// The colour arithmetic of particles: two colours mixed, and a colour from hue, saturation and value.
#pragma once

#include <cstdint>

// Per channel the nearest integer (ties to even) of c1 x (1 - amount) + c2 x amount in single precision, low 8
// bits kept; the amount is not clamped.
int32_t Colour_Merge(int32_t colour1, int32_t colour2, float amount);
// Hue, saturation and value on 0..255 to 0xBBGGRR.
int32_t Colour_FromHSV(int32_t hue, int32_t saturation, int32_t value);
