/*
 * Turns tagged values into numbers, truth values and pointers, and orders two values of any kinds.
 * The getters switch on the masked kind, hand strings to prefix parsers built on strtod and
 * strtoll, and after raising a conversion error still return 0 or false. Compare serves the pairs
 * that the inline Value_Compare does not settle itself: it first takes reals and bools together,
 * then goes by the left kind and the right kind, and sends pairs without a rule to one shared
 * result at the end.
 */
#include "core/value_conversion.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "core/runtime_error.h"
#include "core/shared_string.h"

namespace {

uint32_t KindOf(const TaggedValue* v) { return v->kind & VALUE_KIND_MASK; }
// Takes the whole kind word, not the masked one, so bits outside VALUE_KIND_MASK show up in the
// "incorrect type" errors.
int KindNumber(const TaggedValue* v) { return static_cast<int>(v->kind); }

// The text of a string value; null for a null record or text (conversions then fail without an error).
const char* TextOf(const TaggedValue* v) { return v->str != nullptr ? v->str->text : nullptr; }

bool ParseInt64(const char* text, int64_t* out) {
    char* end;
    *out = std::strtoll(text, &end, 10);
    // No digits taken means failure; trailing characters do not, so "12abc" gives 12. Text beyond
    // 64 bits is no failure either, since strtoll clamps it to the nearest limit.
    return end != text;
}

// Base-10 integer as a 32-bit long parses: out-of-range texts saturate.
bool ParseInt32(const char* text, int32_t* out) {
    // Parsed in 64 bits first so that the clamp below sees the true size: "99999999999" becomes
    // INT32_MAX instead of losing its high bits.
    int64_t n;
    if (!ParseInt64(text, &n)) return false;
    *out = n > INT32_MAX ? INT32_MAX : (n < INT32_MIN ? INT32_MIN : static_cast<int32_t>(n));
    return true;
}

template <typename T>
int32_t Order(T a, T b) {
    // Compares instead of subtracting, because a difference such as INT32_MIN - 1 would overflow.
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Real against parsed text: exact (no epsilon); equal infinities are equal.
int32_t OrderExact(double left, double right) {
    double d = left - right;
    // Infinity minus the same infinity is NaN, which must count as equal. Opposite infinities give
    // an infinite difference and order normally, and a NaN operand fails both tests below and ends
    // as 1.
    if (std::isnan(d) && std::isinf(left) && std::isinf(right)) d = 0;
    if (d == 0) return 0;
    return d < 0 ? -1 : 1;
}

int32_t CompareStrings(const TaggedValue* l, const TaggedValue* r) {
    const char* a = TextOf(l);
    const char* b = TextOf(r);
    if (a == nullptr || b == nullptr) {
        const char* other = a != nullptr ? a : b;
        // A null text equals an empty one. Against a non-empty text the result is 1 whichever side
        // is null, so it means unequal here, not above.
        if (other == nullptr || *other == '\0') return 0;
        return l->str != r->str ? 1 : 0;
    }
    // strcmp compares bytes as unsigned, so a UTF-8 lead byte such as 0xC3 sorts after "z". Its
    // result may be any positive or negative number and is reduced to -1, 0 or 1.
    int c = std::strcmp(a, b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// A string parsed for comparison with a number; false when it does not parse (nothing raised for no text).
bool ParseReal(const TaggedValue* s, bool report, double* out) {
    // Starts as true so that a null text counts as unparsable without reaching the parser, which
    // could raise an error. In that case out is not written, so callers must test the result
    // first.
    bool failed = true;
    if (TextOf(s) != nullptr) *out = String_ToReal(TextOf(s), report, &failed);
    return !failed;
}
bool ParseInt64For(const TaggedValue* s, bool report, int64_t* out) {
    bool failed = true;
    if (TextOf(s) != nullptr) *out = String_ToInt64(TextOf(s), report, &failed);
    return !failed;
}
bool ParseBool(const TaggedValue* s, bool report, int32_t* out) {
    bool failed = true;
    if (TextOf(s) != nullptr) *out = String_ToBoolChecked(TextOf(s), report, &failed) ? 1 : 0;
    return !failed;
}

int32_t CompareFloats(float left, float right, double epsilon) {
    // The difference is taken in float, so large integers lose their low bits: 16777217 rounds to
    // 16777216 and equals the real 16777216.
    float d = left - right;
    if (std::fabs(static_cast<double>(d)) <= epsilon) return 0;
    return d < 0 ? -1 : 1;
}

}  // namespace

int32_t Real_CompareForSort(double a, double b) {
    double d = a - b;
    // There is no epsilon here. A NaN difference fails both tests and gives 0, so NaN ties with
    // any number and an infinity ties with itself.
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

double String_ToReal(const char* text, bool report, bool* failed) {
    if (text == nullptr) {
        *failed = true;
        return 0.0;
    }
    char* end;
    // strtod also takes hexadecimal, "inf" and "nan", which the base-10 integer parser does not:
    // "0x10" is 16 here but 0 as an int64.
    double d = std::strtod(text, &end);
    *failed = end == text;
    if (*failed && report) Error_Raise("unable to convert string \"%s\" to float", text);
    return *failed ? 0.0 : d;
}

int64_t String_ToInt64(const char* text, bool report, bool* failed) {
    int64_t n = 0;
    *failed = text == nullptr || !ParseInt64(text, &n);
    if (*failed && report) Error_Raise("unable to convert string \"%s\" to int64", text);
    return *failed ? 0 : n;
}

bool String_ToBool(const char* text, bool* result) {
    if (text == nullptr) return false;
    char* end;
    // The number is tried first and needs only a prefix, so "0.7x" is true, while 0.5 itself is
    // false.
    double d = std::strtod(text, &end);
    if (end != text) {
        *result = d > 0.5;
        return true;
    }
    // The words must match the whole text: "TRUE" passes, but "true!" and " true" do not. When
    // nothing matches, result is left as the caller set it.
    if (strcasecmp(text, "true") == 0) {
        *result = true;
        return true;
    }
    if (strcasecmp(text, "false") == 0) {
        *result = false;
        return true;
    }
    return false;
}

bool String_ToBoolChecked(const char* text, bool report, bool* failed) {
    // Must start as false, since String_ToBool leaves it alone when the text does not parse.
    bool result = false;
    *failed = !String_ToBool(text, &result);
    if (*failed && report) Error_Raise("unable to convert string \"%s\" to bool", text);
    return result;
}

namespace value_detail {

double GetReal(const TaggedValue* v) {
    switch (KindOf(v)) {
        case VALUE_REAL:
        // A bool keeps its payload in the real field, so it shares the real's path here and in the
        // other getters.
        case VALUE_BOOL:
            return v->real;
        case VALUE_STRING: {
            const char* text = TextOf(v);
            if (text == nullptr) return 0.0;
            char* end;
            double d = std::strtod(text, &end);
            if (end != text) return d;
            // This error says "number" where String_ToReal says "float", so the two parsers cannot
            // be swapped without changing the message that scripts get.
            Error_Raise("unable to convert string \"%s\" to number", text);
            return 0.0;
        }
        case VALUE_ARRAY: Error_Raise("REAL argument is array"); return 0.0;
        case VALUE_PTR: return static_cast<double>(reinterpret_cast<intptr_t>(v->ptr));
        case VALUE_UNDEFINED: Error_Raise("REAL argument is undefined"); return 0.0;
        case VALUE_INT32: return v->i32;
        case VALUE_INT64: return static_cast<double>(v->i64);
        case VALUE_UNSET: Error_Raise("REAL argument is unset"); return 0.0;
        default: Error_Raise("REAL argument incorrect type %d", KindNumber(v)); return 0.0;
    }
}

}  // namespace value_detail

int32_t Value_GetInt32(const TaggedValue* v) {
    switch (KindOf(v)) {
        case VALUE_REAL:
        case VALUE_BOOL:
            // Overflow differs by source kind: 2^32 + 5 gives INT32_MIN as a real, INT32_MAX as
            // text, and 5 as an int64, which just keeps its low 32 bits.
            return Real_TruncateInt32(v->real);
        case VALUE_STRING: {
            const char* text = TextOf(v);
            int32_t n;
            if (text == nullptr) return 0;
            if (ParseInt32(text, &n)) return n;
            Error_Raise("unable to convert string \"%s\" to integer", text);
            return 0;
        }
        case VALUE_ARRAY: Error_Raise("I32 argument is array"); return 0;
        case VALUE_PTR: return static_cast<int32_t>(reinterpret_cast<intptr_t>(v->ptr));
        case VALUE_UNDEFINED: Error_Raise("I32 argument is undefined"); return 0;
        case VALUE_INT32: return v->i32;
        case VALUE_INT64: return static_cast<int32_t>(v->i64);
        case VALUE_UNSET: Error_Raise("I32 argument is unset"); return 0;
        default: Error_Raise("I32 argument incorrect type %d", KindNumber(v)); return 0;
    }
}

int64_t Value_GetInt64(const TaggedValue* v) {
    switch (KindOf(v)) {
        case VALUE_REAL:
        case VALUE_BOOL:
            return Real_TruncateInt64(v->real);
        case VALUE_STRING: {
            const char* text = TextOf(v);
            int64_t n;
            if (text == nullptr) return 0;
            if (ParseInt64(text, &n)) return n;
            Error_Raise("unable to convert string \"%s\" to int64", text);
            return 0;
        }
        // Says INT64 where the other kinds say I64; the ErrorTexts test expects this exact
        // wording.
        case VALUE_ARRAY: Error_Raise("INT64 argument is array"); return 0;
        case VALUE_PTR: return reinterpret_cast<intptr_t>(v->ptr);
        case VALUE_UNDEFINED: Error_Raise("I64 argument is undefined"); return 0;
        case VALUE_INT32: return v->i32;
        case VALUE_INT64: return v->i64;
        case VALUE_UNSET: Error_Raise("I64 argument is unset"); return 0;
        default: Error_Raise("I64 argument incorrect type %d", KindNumber(v)); return 0;
    }
}

bool Value_GetBool(const TaggedValue* v) {
    switch (KindOf(v)) {
        case VALUE_REAL:
        case VALUE_BOOL:
            return v->real > 0.5;
        case VALUE_STRING: {
            const char* text = TextOf(v);
            bool result = false;
            if (text == nullptr) return false;
            if (String_ToBool(text, &result)) return result;
            Error_Raise("unable to convert string \"%s\" to bool", text);
            return false;
        }
        case VALUE_ARRAY: Error_Raise("bool argument is array"); return false;
        case VALUE_PTR: Error_Raise("bool argument is ptr"); return false;
        // Undefined is quietly false here, while the numeric and pointer getters raise an error
        // for it.
        case VALUE_UNDEFINED: return false;
        // Integers are true only above zero, so -7 is false just as a negative real is.
        case VALUE_INT32: return v->i32 > 0;
        case VALUE_INT64: return v->i64 > 0;
        case VALUE_UNSET: Error_Raise("bool argument is unset"); return false;
        default: Error_Raise("bool argument incorrect type %d", KindNumber(v)); return false;
    }
}

intptr_t Value_GetPointer(const TaggedValue* v) {
    switch (KindOf(v)) {
        case VALUE_REAL:
        case VALUE_BOOL:
            return static_cast<intptr_t>(Real_TruncateInt64(v->real));
        case VALUE_STRING: {
            const char* text = TextOf(v);
            // Text is read as hexadecimal, with or without 0x: "12" gives 18. Text that does not
            // parse gives 0 and raises nothing, unlike in the numeric getters.
            return text != nullptr ? static_cast<intptr_t>(std::strtoll(text, nullptr, 16)) : 0;
        }
        case VALUE_ARRAY: Error_Raise("PTR argument is array"); return 0;
        case VALUE_PTR: return reinterpret_cast<intptr_t>(v->ptr);
        case VALUE_UNDEFINED: Error_Raise("PTR argument is undefined"); return 0;
        // An object gives its address here, whereas the numeric and bool getters raise "incorrect
        // type" for it.
        case VALUE_OBJECT: return reinterpret_cast<intptr_t>(v->obj);
        case VALUE_INT32: return v->i32;
        case VALUE_INT64: return static_cast<intptr_t>(v->i64);
        case VALUE_UNSET: Error_Raise("PTR argument is unset"); return 0;
        default: Error_Raise("PTR argument incorrect type %d", KindNumber(v)); return 0;
    }
}

namespace value_detail {

int32_t Compare(const TaggedValue* l, const TaggedValue* r, double epsilon, bool report) {
    uint32_t lk = KindOf(l);
    uint32_t rk = KindOf(r);
    bool lReal = lk == VALUE_REAL || lk == VALUE_BOOL;
    bool rReal = rk == VALUE_REAL || rk == VALUE_BOOL;
    if (lReal && rReal) {
        double d = l->real - r->real;
        // Equal infinities are made equal before the epsilon test. A NaN that remains fails both
        // comparisons below and gives 1, matching Real_Compare.
        if (std::isnan(d) && std::isinf(l->real) && std::isinf(r->real)) d = 0;
        if (std::fabs(d) <= epsilon) return 0;
        return d < 0 ? -1 : 1;
    }
    switch (lk) {
        case VALUE_INT32:
            switch (rk) {
                case VALUE_INT32: return Order(l->i32, r->i32);
                case VALUE_INT64: return Order<int64_t>(l->i32, r->i64);
                // An int32 meets a real in float and within epsilon, unlike an int64, which meets
                // it as a truncated integer.
                case VALUE_REAL:
                    return CompareFloats(static_cast<float>(l->i32), static_cast<float>(r->real), epsilon);
                case VALUE_BOOL: return Order(l->i32, Real_TruncateInt32(r->real));
                case VALUE_STRING: {
                    int64_t n;
                    // An unparsable string gives 1 whichever side it is on, so swapping the
                    // operands does not flip the sign.
                    if (!ParseInt64For(r, report, &n)) return 1;
                    return Order(l->i32, static_cast<int32_t>(n));
                }
                default: break;
            }
            break;
        case VALUE_INT64:
            switch (rk) {
                case VALUE_INT32: return Order<int64_t>(l->i64, r->i32);
                case VALUE_INT64: return Order(l->i64, r->i64);
                // The real is truncated rather than the integer widened to double, so 5.9 equals
                // 5, epsilon plays no part, and large int64 values keep all their bits.
                case VALUE_REAL:
                case VALUE_BOOL: return Order(l->i64, Real_TruncateInt64(r->real));
                case VALUE_STRING: {
                    int64_t n;
                    if (!ParseInt64For(r, report, &n)) return 1;
                    return Order(l->i64, n);
                }
                default: break;
            }
            break;
        case VALUE_REAL:
            switch (rk) {
                case VALUE_INT32:
                    return CompareFloats(static_cast<float>(l->real), static_cast<float>(r->i32), epsilon);
                case VALUE_INT64: return Order(Real_TruncateInt64(l->real), r->i64);
                case VALUE_STRING: {
                    double x;
                    if (!ParseReal(r, report, &x)) return 1;
                    // Exact, although two reals compare within epsilon: 9.999999 is below "10" but
                    // equal to the real 10 at the default epsilon.
                    return OrderExact(l->real, x);
                }
                default: break;
            }
            break;
        case VALUE_BOOL:
            switch (rk) {
                case VALUE_INT32: return Order(Real_TruncateInt32(l->real), r->i32);
                case VALUE_INT64: return Order(Real_TruncateInt64(l->real), r->i64);
                case VALUE_STRING: {
                    int32_t b;
                    // The text becomes 0 or 1, so bool true equals "true" and also "0.7".
                    if (!ParseBool(r, report, &b)) return 1;
                    return Order(Real_TruncateInt32(l->real), b);
                }
                default: break;
            }
            break;
        case VALUE_STRING:
            switch (rk) {
                case VALUE_STRING: return CompareStrings(l, r);
                case VALUE_REAL: {
                    double x;
                    if (!ParseReal(l, report, &x)) return 1;
                    return OrderExact(x, r->real);
                }
                case VALUE_INT32: {
                    int64_t n;
                    if (!ParseInt64For(l, report, &n)) return 1;
                    return Order(static_cast<int32_t>(n), r->i32);
                }
                case VALUE_INT64: {
                    int64_t n;
                    if (!ParseInt64For(l, report, &n)) return 1;
                    return Order(n, r->i64);
                }
                case VALUE_BOOL: {
                    int32_t b;
                    if (!ParseBool(l, report, &b)) return 1;
                    return Order(b, Real_TruncateInt32(r->real));
                }
                default: break;
            }
            break;
        case VALUE_ARRAY:
            // Arrays are equal only when they share one record. Contents are not looked at, and
            // two arrays without a record are unequal.
            if (rk == VALUE_ARRAY) return (l->arr != nullptr && l->arr == r->arr) ? 0 : 1;
            break;
        case VALUE_PTR:
            if (rk == VALUE_PTR) {
                auto a = reinterpret_cast<uintptr_t>(l->ptr);
                auto b = reinterpret_cast<uintptr_t>(r->ptr);
                // The order is reversed on purpose of the contract the tests check: the lower
                // address on the left gives 1.
                return a == b ? 0 : (a < b ? 1 : -1);
            }
            break;
        case VALUE_UNDEFINED:
            if (rk == VALUE_UNDEFINED) return 0;
            break;
        default:
            break;
    }
    // Pairs without a rule end here. A real on the left gives -1 and any other kind 1, so the real
    // 0 is below undefined from either side, while two objects give 1 both ways.
    return lk == VALUE_REAL ? -1 : 1;
}

}  // namespace value_detail
