// The conversions that every built-in variable's setter shares, and the result forms of the getters. A setter
// reads its value as a number (a real directly, anything else through Value_GetReal with its errors), then
// rounds, truncates or tests it as its row says.
#pragma once

#include <cmath>
#include <cstdint>

#include "core/shared_string.h"
#include "core/tagged_value.h"
#include "core/value_conversion.h"

// Rounded to the nearest whole number, ties to even (2.5 gives 2, 3.5 gives 4); NaN, infinities and values outside
// the 32-bit range give 0.
inline int32_t Real_RoundEven32(double x) {
    const double r = std::nearbyint(x);
    return (r >= -2147483648.0 && r <= 2147483647.0) ? static_cast<int32_t>(r) : 0;
}

// The value rounded.
inline int32_t Variable_Rounded(const TaggedValue* v) { return Real_RoundEven32(Value_GetReal(v)); }
// True when the rounded value is 1 or more: 0.5 gives false, 1.5 true.
inline bool Variable_FlagRounded(const TaggedValue* v) { return Variable_Rounded(v) >= 1; }
// True when the value narrowed to float and rounded is not 0: -1 gives true, 0.4 false.
inline bool Variable_FlagNonZero(const TaggedValue* v) {
    return Real_RoundEven32(static_cast<float>(Value_GetReal(v))) != 0;
}
// Truncated toward zero.
inline int32_t Variable_Truncated(const TaggedValue* v) { return Real_TruncateInt32(Value_GetReal(v)); }
inline float Variable_Float(const TaggedValue* v) { return static_cast<float>(Value_GetReal(v)); }

// An index outside 0 to count - 1, the no-index value included, addresses element 0.
inline int32_t Variable_IndexIn(int32_t index, int32_t count) {
    return static_cast<uint32_t>(index) < static_cast<uint32_t>(count) ? index : 0;
}

// Getter results. out was prepared by the caller (unset, or a value the getter releases first for the kinds that
// own something).
inline bool Variable_Real(TaggedValue* out, double x) {
    Value_Release(out);
    Value_InitReal(out, x);
    return true;
}
inline bool Variable_Flag(TaggedValue* out, bool set) { return Variable_Real(out, set ? 1.0 : 0.0); }
inline bool Variable_Text(TaggedValue* out, const char* text) {
    Value_SetString(out, text != nullptr ? text : "");
    return true;
}
