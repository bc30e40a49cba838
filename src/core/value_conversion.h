// Reading values as numbers, truth values, pointers and text; comparing two values; the scratch text buffer.
#pragma once

#include <cmath>
#include <cstdint>
#if defined(__x86_64__)
#include <emmintrin.h>
#endif

#include "core/tagged_value.h"

// The comparison epsilon that compiled code passes to every Value_Compare (math_set_epsilon changes it).
inline double Value_Epsilon = 0.00001;

// Truncation toward zero as the processor does it: NaN and values outside the target range give the
// integer-indefinite value (0x80000000, 0x8000000000000000).
// On x86-64 that is the truncating conversion instruction itself, with no range test and branch around it.
inline int32_t Real_TruncateInt32(double x) {
#if defined(__x86_64__)
    return _mm_cvttsd_si32(_mm_set_sd(x));
#else
    return (x > -2147483649.0 && x < 2147483648.0) ? static_cast<int32_t>(x) : INT32_MIN;
#endif
}
inline int64_t Real_TruncateInt64(double x) {
#if defined(__x86_64__)
    return _mm_cvttsd_si64(_mm_set_sd(x));
#else
    return (x >= -9223372036854775808.0 && x < 9223372036854775808.0) ? static_cast<int64_t>(x) : INT64_MIN;
#endif
}

// The low 32 bits of the 64-bit truncation: how a real becomes a 32-bit integer argument (2^32 + 5 reads as 5).
inline int32_t Real_TruncateLow32(double x) { return static_cast<int32_t>(static_cast<uint32_t>(Real_TruncateInt64(x))); }

inline bool Real_IsInfinite(double x) { return std::isinf(x); }
inline bool Real_IsNaN(double x) { return std::isnan(x); }
// -1, 0 or 1 by the sign of a - b.
int32_t Real_CompareForSort(double a, double b);

namespace value_detail {
double GetReal(const TaggedValue* v);
int32_t Compare(const TaggedValue* l, const TaggedValue* r, double epsilon, bool report);
}  // namespace value_detail

// The value as a double: strings are parsed, other kinds raise their conversion errors and give 0.
inline double Value_GetReal(const TaggedValue* v) {
    return v->kind == VALUE_REAL ? v->real : value_detail::GetReal(v);
}
int32_t Value_GetInt32(const TaggedValue* v);
int64_t Value_GetInt64(const TaggedValue* v);
bool Value_GetBool(const TaggedValue* v);
// The value as a pointer-sized number: a ptr's address, an object's address, or a number a script made. Callers
// that dereference it look it up in their handle table first.
intptr_t Value_GetPointer(const TaggedValue* v);

// Text parsers: each skips leading white space and takes the longest numeric prefix; failed is set (and with
// report the conversion error raised) only when nothing could be taken.
double String_ToReal(const char* text, bool report, bool* failed);
int64_t String_ToInt64(const char* text, bool report, bool* failed);
// A number gives value > 0.5, else "true" or "false" in any case; false result for anything else.
bool String_ToBool(const char* text, bool* result);
bool String_ToBoolChecked(const char* text, bool report, bool* failed);

// Two reals as values compare them: -1, 0 (within epsilon, or two infinities) or 1 (above, or unordered).
inline int32_t Real_Compare(double l, double r, double epsilon) {
    const double d = l - r;
    if (std::isnan(d)) return (std::isinf(l) && std::isinf(r)) ? 0 : 1;
    if (std::fabs(d) <= epsilon) return 0;
    return d < 0 ? -1 : 1;
}

// -1 (l below), 0 (equal) or 1 (l above, or unequal). Reals compare within epsilon; with report, a string that
// does not parse raises its conversion error.
inline int32_t Value_Compare(const TaggedValue* l, const TaggedValue* r, double epsilon, bool report) {
    if (Value_BothReal(l, r)) return Real_Compare(l->real, r->real, epsilon);
    return value_detail::Compare(l, r, epsilon, report);
}

// Appends the value's text form at *writePos inside the caller's growable buffer (*buffer, *capacity bytes, memory
// manager memory); all three are updated when the buffer grows. The text stays NUL-terminated.
void Value_ToString(char** writePos, char** buffer, int32_t* capacity, const TaggedValue* v);

// The scratch text buffer: areas handed out stay valid until the next reset (the frame loop resets it).
char* TextBuffer_Reserve(int32_t n);
void TextBuffer_Reset();
