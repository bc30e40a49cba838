// The operator family on values: +=, -=, *=, /=, %=, |=, the typed += forms, ++ and --, and the two-operand
// forms built on them.
#include <cmath>
#include <cstring>

#include "core/memory_manager.h"
#include "core/runtime_error.h"
#include "core/shared_string.h"
#include "core/tagged_value.h"
#include "core/value_conversion.h"

namespace {

// The kind word can carry bits outside VALUE_KIND_MASK. Masking them off lets the compound
// operators switch on the bare kind; code that must see the extra bits reads v->kind directly.
uint32_t KindOf(const TaggedValue* v) { return v->kind & VALUE_KIND_MASK; }

// A null text pointer becomes "", so callers can pass the result to strlen and memcpy without a
// check of their own.
const char* TextOf(const TaggedValue* v) {
    const char* text = Value_GetStringText(v);
    return text != nullptr ? text : "";
}

// Wrapping integer arithmetic (the script's integers wrap around like the processor's).
int32_t Add32(int32_t a, int32_t b) {
    // The sum is made in unsigned arithmetic because signed overflow is undefined in C++.
    // INT32_MAX + 1 becomes 0x80000000 and is read back as INT32_MIN.
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int32_t Sub32(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
int32_t Mul32(int32_t a, int32_t b) {
    // The low 32 bits survive: 65536 * 65536 is 2^32, which gives 0.
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
int64_t Add64(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}
int64_t Sub64(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}
int64_t Mul64(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
}

// Overwrites number and kind without releasing anything, so v must not hold a string; strings go
// through StringBecomesReal. x arrives by value and may therefore be computed from v's old
// integer.
void BecomeReal(TaggedValue* v, double x) {
    v->real = x;
    v->kind = VALUE_REAL;
}

// A string operand turned into a number: its reference is released and it becomes a real.
void StringBecomesReal(TaggedValue* v, double x) {
    // The string is let go while v still says that it is one; once BecomeReal has set the kind,
    // nothing would tell that there is a text to drop. x must already have been read from the
    // text.
    Value_Free(v);
    BecomeReal(v, x);
}

// l becomes the string text1 followed by text2. A record that only l holds is reused.
void SetConcatenation(TaggedValue* l, const char* a, size_t la, const char* b, size_t lb) {
    // Both parts are copied into the new buffer before any old text is freed, because a points
    // into l's own text and in l += l so does b. For "ab" and "cd", la and lb are 2 and room for 4
    // characters is requested.
    char* text = value_detail::AllocText(la + lb);
    // When no buffer comes back, l keeps its old value.
    if (text == nullptr) return;
    std::memcpy(text, a, la);
    std::memcpy(text + la, b, lb);
    int32_t length = static_cast<int32_t>(la + lb);
    // The record may be changed in place while l is its one holder. With a higher count that would
    // change the text under the other holders, so l drops its reference and takes a new record
    // below.
    if (KindOf(l) == VALUE_STRING && l->str != nullptr && l->str->refCount == 1) {
        MemoryManager::Free(l->str->text);
        l->str->text = text;
        l->str->length = length;
        l->flags = 0;
        return;
    }
    // After this call a and b may point to freed text and must not be read again; text already
    // holds both parts.
    Value_Release(l);
    value_detail::AdoptText(l, text, length);
}

// l must be a string, since l->str is read without a look at the kind. The right length comes from
// strlen, so b has to end in a zero.
void Concatenate(TaggedValue* l, const char* b) {
    const char* a = TextOf(l);
    // A missing record or text counts as length 0, which matches the "" that TextOf returns for
    // it.
    size_t la = l->str != nullptr && l->str->text != nullptr ? static_cast<size_t>(l->str->length) : 0;
    SetConcatenation(l, a, la, b, std::strlen(b));
}

// l becomes a string of text repeated n times (none for n of 0 or less).
void SetRepetition(TaggedValue* l, const char* text, int32_t n) {
    size_t length = std::strlen(text);
    // The n > 0 test comes before the cast to unsigned, where -1 would turn into a huge count. 3
    // times "ab" gives 6; 0 or -1 gives 0, and l becomes an empty string.
    uint64_t total = n > 0 ? static_cast<uint64_t>(n) * length : 0;
    char* result = value_detail::AllocText(total);
    if (result == nullptr) return;
    // For 3 times "ab" the copies land at 0, 2 and 4. Empty text makes total 0, so the loop is not
    // entered; with a step of 0 it could not end.
    for (uint64_t at = 0; at < total; at += length) std::memcpy(result + at, text, length);
    Value_Release(l);
    value_detail::AdoptText(l, result, static_cast<int32_t>(total));
}

// b must not be 0; the callers test that first. INT32_MIN / -1 is the one quotient that does not
// fit and is undefined in C++, so it is answered with the wrapped value INT32_MIN. Other quotients
// truncate toward zero: -7 / 2 is -3.
int32_t Quotient32(int32_t a, int32_t b) { return (a == INT32_MIN && b == -1) ? INT32_MIN : a / b; }
// A remainder by -1 is 0 whatever a is. Returning it directly avoids INT32_MIN % -1, which is
// undefined because its quotient overflows. b must not be 0.
int32_t Remainder32(int32_t a, int32_t b) { return b == -1 ? 0 : a % b; }
int64_t Quotient64(int64_t a, int64_t b) { return (a == INT64_MIN && b == -1) ? INT64_MIN : a / b; }
int64_t Remainder64(int64_t a, int64_t b) { return b == -1 ? 0 : a % b; }

double RealRemainder(double x, double divisor) {
    // When Error_Raise returns, fmod still runs and gives NaN, which the callers store. The
    // integer branches differ: they leave the left operand as it was.
    if (divisor == 0.0) Error_Raise("unable to mod by 0");
    // fmod keeps the sign of x: -7 by 3 gives -1, and 7.5 by 2 gives 1.5.
    return std::fmod(x, divisor);
}

// Runs a compound operator on a copy of a and moves the result into result.
template <typename Operator>
TaggedValue* Binary(TaggedValue* result, const TaggedValue* a, Operator op) {
    // The work is done in temp and result is written last, so op still reads the old b when result
    // and b are the same value. Whatever result held before is overwritten without a release.
    TaggedValue temp;
    Value_Copy(&temp, a);
    op(&temp);
    *result = temp;
    return result;
}

// The counterpart for a plain number on the left. x is made a real first, so op takes its real
// branch, and an int32 or int64 on the right yields a real as well.
template <typename Operator>
TaggedValue* BinaryFromReal(TaggedValue* result, double x, Operator op) {
    TaggedValue temp;
    Value_InitReal(&temp, x);
    op(&temp);
    *result = temp;
    return result;
}

// Value_TypeError takes two values, so the plain number is wrapped in one; the message then shows
// it as a real.
void TypeErrorWithReal(const char* op, const TaggedValue* l, double x) {
    TaggedValue r;
    Value_InitReal(&r, x);
    Value_TypeError(op, l, &r);
}

void TypeErrorWithInt64(const char* op, const TaggedValue* l, int64_t n) {
    TaggedValue r;
    Value_InitInt64(&r, n);
    Value_TypeError(op, l, &r);
}

}  // namespace

namespace value_detail {

// The left kind picks the rule and the right operand is converted to suit it. An integer on the
// left stays an integer unless the right side is a real. A refused pair raises and leaves l
// unchanged.
TaggedValue* AddAssign(TaggedValue* l, const TaggedValue* r) {
    switch (KindOf(l)) {
        case VALUE_REAL:
        case VALUE_BOOL:
            // A bool keeps its number in real too, and the kind is not touched here, so true + 0
            // is still a bool.
            l->real += Value_GetReal(r);
            break;
        case VALUE_STRING:
            if (KindOf(r) == VALUE_STRING)
                Concatenate(l, TextOf(r));
            else
                Error_Raise("unable to add a number to string");
            break;
        case VALUE_INT32:
            // 5 + 1.5 becomes the real 6.5. Other right kinds go through Value_GetInt32, which
            // cuts an int64 to its low bits: 5 + (2^32 + 3) gives the int32 8.
            if (KindOf(r) == VALUE_REAL)
                BecomeReal(l, static_cast<double>(l->i32) + r->real);
            else
                l->i32 = Add32(l->i32, Value_GetInt32(r));
            break;
        case VALUE_INT64:
            if (KindOf(r) == VALUE_REAL)
                BecomeReal(l, static_cast<double>(l->i64) + r->real);
            else
                l->i64 = Add64(l->i64, Value_GetInt64(r));
            break;
        default:
            Value_TypeError("+=", l, r);
            break;
    }
    return l;
}

TaggedValue* SubAssign(TaggedValue* l, const TaggedValue* r) {
    switch (KindOf(l)) {
        case VALUE_REAL:
        case VALUE_BOOL:
            l->real -= Value_GetReal(r);
            break;
        case VALUE_STRING:
            // The argument is read before the call frees the text. l is already a real when r is
            // read, so "12" -= 2 gives 10, and in l -= l the right side sees the converted number.
            StringBecomesReal(l, Value_GetReal(l));
            l->real -= Value_GetReal(r);
            break;
        case VALUE_INT32:
            if (KindOf(r) == VALUE_REAL)
                BecomeReal(l, static_cast<double>(l->i32) - r->real);
            else
                l->i32 = Sub32(l->i32, Value_GetInt32(r));
            break;
        case VALUE_INT64:
            if (KindOf(r) == VALUE_REAL)
                BecomeReal(l, static_cast<double>(l->i64) - r->real);
            else
                l->i64 = Sub64(l->i64, Value_GetInt64(r));
            break;
        default:
            Value_TypeError("-=", l, r);
            break;
    }
    return l;
}

TaggedValue* MulAssign(TaggedValue* l, const TaggedValue* r) {
    uint32_t lk = KindOf(l);
    bool numberLeft = lk == VALUE_REAL || lk == VALUE_INT32 || lk == VALUE_INT64 || lk == VALUE_BOOL;
    // Repetition needs the number on the left: 3 * "ab" is "ababab", while "ab" * 3 ends in the
    // type error. The test stands before the switch because the branches there would read the
    // string as a number.
    if (numberLeft && r->kind == VALUE_STRING) {
        SetRepetition(l, TextOf(r), Value_GetInt32(l));
        return l;
    }
    switch (lk) {
        case VALUE_REAL:
        case VALUE_BOOL:
            l->real *= Value_GetReal(r);
            break;
        case VALUE_INT32:
            // Unlike +=, an int64 on the right widens the result: 65536 * 65536 gives 4294967296,
            // whereas two int32 operands wrap to 0.
            if (KindOf(r) == VALUE_INT64) {
                l->i64 = Mul64(l->i32, r->i64);
                l->kind = VALUE_INT64;
            } else if (KindOf(r) == VALUE_INT32) {
                l->i32 = Mul32(l->i32, r->i32);
            } else {
                BecomeReal(l, static_cast<double>(l->i32) * Value_GetReal(r));
            }
            break;
        case VALUE_INT64:
            if (KindOf(r) == VALUE_INT64)
                l->i64 = Mul64(l->i64, r->i64);
            else if (KindOf(r) == VALUE_INT32)
                l->i64 = Mul64(l->i64, r->i32);
            else
                BecomeReal(l, static_cast<double>(l->i64) * Value_GetReal(r));
            break;
        default:
            Value_TypeError("*=", l, r);
            break;
    }
    return l;
}

// Two integers divide as integers and raise on 0. With a real, string or bool on either side the
// division is done in doubles, where 1 / 0.0 gives infinity and no error.
TaggedValue* DivAssign(TaggedValue* l, const TaggedValue* r) {
    uint32_t rk = KindOf(r);
    switch (KindOf(l)) {
        case VALUE_REAL:
        case VALUE_BOOL:
            if (rk == VALUE_PTR)
                Value_TypeError("/=", l, r);
            else
                l->real /= Value_GetReal(r);
            break;
        case VALUE_STRING: {
            // Both numbers are read before l's text is released, since r may be l itself.
            double x = Value_GetReal(l);
            double divisor = Value_GetReal(r);
            StringBecomesReal(l, x / divisor);
            break;
        }
        case VALUE_INT32:
            if (rk == VALUE_INT64) {
                // The break leaves the switch before value or kind has changed, so 9 / 0 remains
                // the int32 9.
                if (r->i64 == 0) {
                    Error_Raise("unable to divide by 0");
                    break;
                }
                l->i64 = Quotient64(l->i32, r->i64);
                l->kind = VALUE_INT64;
            } else if (rk == VALUE_INT32) {
                if (r->i32 == 0) {
                    Error_Raise("unable to divide by 0");
                    break;
                }
                l->i32 = Quotient32(l->i32, r->i32);
            } else {
                BecomeReal(l, static_cast<double>(l->i32) / Value_GetReal(r));
            }
            break;
        case VALUE_INT64:
            if (rk == VALUE_PTR) {
                Value_TypeError("/=", l, r);
            } else if (rk == VALUE_INT64 || rk == VALUE_INT32) {
                // An int32 divisor is widened, so one zero test and one division serve both
                // integer kinds.
                int64_t divisor = rk == VALUE_INT64 ? r->i64 : r->i32;
                if (divisor == 0) {
                    Error_Raise("unable to divide by 0");
                    break;
                }
                l->i64 = Quotient64(l->i64, divisor);
            } else {
                BecomeReal(l, static_cast<double>(l->i64) / Value_GetReal(r));
            }
            break;
        default:
            Value_TypeError("/=", l, r);
            break;
    }
    return l;
}

// The lambda holds b by pointer and has run by the time Binary returns, so b need not outlive the
// call.
TaggedValue* Add(TaggedValue* result, const TaggedValue* a, const TaggedValue* b) {
    return Binary(result, a, [b](TaggedValue* t) { Value_AddAssign(t, b); });
}
TaggedValue* Sub(TaggedValue* result, const TaggedValue* a, const TaggedValue* b) {
    return Binary(result, a, [b](TaggedValue* t) { Value_SubAssign(t, b); });
}
TaggedValue* Mul(TaggedValue* result, const TaggedValue* a, const TaggedValue* b) {
    return Binary(result, a, [b](TaggedValue* t) { Value_MulAssign(t, b); });
}
TaggedValue* Div(TaggedValue* result, const TaggedValue* a, const TaggedValue* b) {
    return Binary(result, a, [b](TaggedValue* t) { Value_DivAssign(t, b); });
}

}  // namespace value_detail

// Works like division, except that a zero divisor is reported for reals too. There the result is
// still stored: 7 % 0.0 ends as NaN, while the int32 7 % 0 raises and stays 7.
TaggedValue* Value_ModAssign(TaggedValue* l, const TaggedValue* r) {
    uint32_t rk = KindOf(r);
    switch (KindOf(l)) {
        case VALUE_REAL:
        case VALUE_BOOL:
            if (rk == VALUE_PTR)
                Value_TypeError("%=", l, r);
            else
                l->real = RealRemainder(l->real, Value_GetReal(r));
            break;
        case VALUE_STRING: {
            double x = Value_GetReal(l);
            double divisor = Value_GetReal(r);
            StringBecomesReal(l, RealRemainder(x, divisor));
            break;
        }
        case VALUE_INT32:
            if (rk == VALUE_PTR) {
                Value_TypeError("%=", l, r);
            } else if (rk == VALUE_INT64) {
                if (r->i64 == 0) {
                    Error_Raise("unable to mod by 0");
                    break;
                }
                // The kind changes after the zero test, together with the value: the int32 7 with
                // an int64 4 becomes the int64 3.
                l->i64 = Remainder64(l->i32, r->i64);
                l->kind = VALUE_INT64;
            } else if (rk == VALUE_INT32) {
                if (r->i32 == 0) {
                    Error_Raise("unable to mod by 0");
                    break;
                }
                l->i32 = Remainder32(l->i32, r->i32);
            } else {
                BecomeReal(l, RealRemainder(static_cast<double>(l->i32), Value_GetReal(r)));
            }
            break;
        case VALUE_INT64:
            if (rk == VALUE_PTR) {
                Value_TypeError("%=", l, r);
            } else if (rk == VALUE_INT64 || rk == VALUE_INT32) {
                int64_t divisor = rk == VALUE_INT64 ? r->i64 : r->i32;
                if (divisor == 0) {
                    Error_Raise("unable to mod by 0");
                    break;
                }
                l->i64 = Remainder64(l->i64, divisor);
            } else {
                BecomeReal(l, RealRemainder(static_cast<double>(l->i64), Value_GetReal(r)));
            }
            break;
        default:
            Value_TypeError("%=", l, r);
            break;
    }
    return l;
}

TaggedValue* Value_OrAssign(TaggedValue* l, int64_t n) {
    switch (KindOf(l)) {
        case VALUE_REAL:
        case VALUE_BOOL:
            // The real loses its fraction first: 5.7 | 2 is 5 | 2, which is 7. The result goes
            // back into a double, which is exact for integers up to 2^53.
            l->real = static_cast<double>(Real_TruncateInt64(l->real) | n);
            break;
        case VALUE_INT32:
            // The upper half of n is dropped: 1 | (2^32 + 4) gives 5.
            l->i32 |= static_cast<int32_t>(n);
            break;
        case VALUE_INT64:
            l->i64 |= n;
            break;
        default:
            TypeErrorWithInt64("|=", l, n);
            break;
    }
    return l;
}

// The typed += forms look at the whole kind word.

TaggedValue* Value_AddAssignReal(TaggedValue* l, double x) {
    // A kind word with extra bits set matches none of the number or string cases and ends in the
    // type error, although KindOf would have masked those bits off.
    switch (l->kind) {
        case VALUE_REAL:
        case VALUE_BOOL:
            l->real += x;
            break;
        case VALUE_STRING:
            Error_Raise("unable to add a number to string");
            break;
        case VALUE_INT32:
            // x is cut to an int32 before the sum, which may wrap, and the result is stored as a
            // real: 5 + 1.5 gives 6. AddAssign with a real on the right gives 6.5, so the two
            // paths are not interchangeable.
            BecomeReal(l, static_cast<double>(Add32(Real_TruncateInt32(x), l->i32)));
            break;
        case VALUE_INT64:
            BecomeReal(l, static_cast<double>(l->i64) + x);
            break;
        default:
            TypeErrorWithReal("+=", l, x);
            break;
    }
    return l;
}

TaggedValue* Value_AddAssignInt(TaggedValue* l, int32_t n) {
    switch (l->kind) {
        case VALUE_REAL:
        case VALUE_BOOL:
            l->real += n;
            break;
        case VALUE_STRING:
            Error_Raise("unable to add a number to string");
            break;
        case VALUE_INT32:
            l->i32 = Add32(l->i32, n);
            break;
        case VALUE_INT64:
            l->i64 = Add64(l->i64, n);
            break;
        default:
            // n is reported as a real here, whereas Value_AddAssignInt64 reports an int64.
            TypeErrorWithReal("+=", l, n);
            break;
    }
    return l;
}

TaggedValue* Value_AddAssignInt64(TaggedValue* l, int64_t n) {
    switch (l->kind) {
        case VALUE_REAL:
        case VALUE_BOOL:
            // A double has 53 bits of precision, so a larger n may be rounded before it is added.
            l->real += static_cast<double>(n);
            break;
        case VALUE_STRING:
            Error_Raise("unable to add a number to string");
            break;
        case VALUE_INT32:
            l->i32 = Add32(l->i32, static_cast<int32_t>(n));
            break;
        case VALUE_INT64:
            l->i64 = Add64(l->i64, n);
            break;
        default:
            TypeErrorWithInt64("+=", l, n);
            break;
    }
    return l;
}

TaggedValue* Value_AddAssignText(TaggedValue* l, const char* text) {
    // A string on the left needs no temporary value, and null text appends nothing.
    if (l->kind == VALUE_STRING) {
        Concatenate(l, text != nullptr ? text : "");
        return l;
    }
    // For a number on the left the text is wrapped in a string value, so that AddAssign applies
    // its own conversion: int32 5 with "12abc" gives 17, real 1 with "2" gives 3.
    TaggedValue r;
    Value_MakeString(&r, text);
    r.flags = 0;
    switch (l->kind) {
        case VALUE_REAL:
        case VALUE_BOOL:
        case VALUE_INT32:
        case VALUE_INT64:
            value_detail::AddAssign(l, &r);
            break;
        default:
            Value_TypeError("+=", l, &r);
            break;
    }
    // r is local and owns the string made above, so its reference is dropped after success and
    // failure alike.
    Value_Release(&r);
    return l;
}

namespace {

void Step(TaggedValue* v, TaggedValue* out, int32_t delta, const char* op) {
    // out gets the old value before v changes; for a string this must precede StringBecomesReal,
    // which drops v's reference. out is filled even when the kind is refused, and the caller has
    // to release it.
    Value_Copy(out, v);
    switch (KindOf(v)) {
        case VALUE_REAL:
        case VALUE_BOOL:
            v->real += delta;
            break;
        case VALUE_STRING:
            StringBecomesReal(v, Value_GetReal(v) + delta);
            break;
        case VALUE_INT32:
            v->i32 = Add32(v->i32, delta);
            break;
        case VALUE_INT64:
            v->i64 = Add64(v->i64, delta);
            break;
        default:
            // There is no right operand, so v stands on both sides of the message.
            Value_TypeError(op, v, v);
            break;
    }
}

}  // namespace

void Value_PostIncrement(TaggedValue* v, TaggedValue* out) { Step(v, out, 1, "++"); }
void Value_PostDecrement(TaggedValue* v, TaggedValue* out) { Step(v, out, -1, "--"); }

TaggedValue* Value_Mod(TaggedValue* result, const TaggedValue* a, const TaggedValue* b) {
    return Binary(result, a, [b](TaggedValue* t) { Value_ModAssign(t, b); });
}

// Follows Value_AddAssignReal, so an int32 5 plus 1.5 gives the real 6, not 6.5.
TaggedValue* Value_AddValueReal(TaggedValue* result, const TaggedValue* a, double x) {
    return Binary(result, a, [x](TaggedValue* t) { Value_AddAssignReal(t, x); });
}
TaggedValue* Value_AddValueFloat(TaggedValue* result, const TaggedValue* a, float f) {
    return Value_AddValueReal(result, a, static_cast<double>(f));
}
TaggedValue* Value_AddValueInt(TaggedValue* result, const TaggedValue* a, int32_t n) {
    return Binary(result, a, [n](TaggedValue* t) { Value_AddAssignInt(t, n); });
}
TaggedValue* Value_AddValueInt64(TaggedValue* result, const TaggedValue* a, int64_t n) {
    return Binary(result, a, [n](TaggedValue* t) { Value_AddAssignInt64(t, n); });
}
// With the number on the left a string b is converted: 2 + "12" is 14, where "12" + 2 raises an
// error.
TaggedValue* Value_AddRealValue(TaggedValue* result, double x, const TaggedValue* b) {
    return BinaryFromReal(result, x, [b](TaggedValue* t) { Value_AddAssign(t, b); });
}
TaggedValue* Value_AddIntValue(TaggedValue* result, int32_t n, const TaggedValue* b) {
    return Value_AddRealValue(result, n, b);
}

namespace {
// r lives in this frame, and Binary runs op before it returns, so the captured reference does not
// outlive it. Because the right side is a real, an int32 or int64 on the left comes out as a real.
template <typename Operator>
TaggedValue* WithRealRight(TaggedValue* result, const TaggedValue* a, double x, Operator op) {
    TaggedValue r;
    Value_InitReal(&r, x);
    return Binary(result, a, [&r, op](TaggedValue* t) { op(t, &r); });
}
}  // namespace

TaggedValue* Value_SubValueReal(TaggedValue* result, const TaggedValue* a, double x) {
    return WithRealRight(result, a, x, Value_SubAssign);
}
TaggedValue* Value_SubValueInt(TaggedValue* result, const TaggedValue* a, int32_t n) {
    return WithRealRight(result, a, n, Value_SubAssign);
}
TaggedValue* Value_SubRealValue(TaggedValue* result, double x, const TaggedValue* b) {
    return BinaryFromReal(result, x, [b](TaggedValue* t) { Value_SubAssign(t, b); });
}
TaggedValue* Value_SubIntValue(TaggedValue* result, int32_t n, const TaggedValue* b) {
    return Value_SubRealValue(result, n, b);
}
// A string a is refused, since repetition needs the number on the left; Value_MulRealValue is the
// form that repeats.
TaggedValue* Value_MulValueReal(TaggedValue* result, const TaggedValue* a, double x) {
    return WithRealRight(result, a, x, Value_MulAssign);
}
TaggedValue* Value_MulValueInt(TaggedValue* result, const TaggedValue* a, int32_t n) {
    return WithRealRight(result, a, n, Value_MulAssign);
}
TaggedValue* Value_MulRealValue(TaggedValue* result, double x, const TaggedValue* b) {
    return BinaryFromReal(result, x, [b](TaggedValue* t) { Value_MulAssign(t, b); });
}
TaggedValue* Value_MulIntValue(TaggedValue* result, int32_t n, const TaggedValue* b) {
    return Value_MulRealValue(result, n, b);
}
// An x of 0 is a real divisor, so even an int32 a gives infinity or NaN here and not the error for
// division by 0.
TaggedValue* Value_DivValueReal(TaggedValue* result, const TaggedValue* a, double x) {
    return WithRealRight(result, a, x, Value_DivAssign);
}
TaggedValue* Value_DivRealValue(TaggedValue* result, double x, const TaggedValue* b) {
    return BinaryFromReal(result, x, [b](TaggedValue* t) { Value_DivAssign(t, b); });
}
// "12" with 5 gives 2. An n of 0 raises and then leaves NaN, even for an int32 a, because the
// divisor is a real.
TaggedValue* Value_ModValueInt(TaggedValue* result, const TaggedValue* a, int32_t n) {
    return WithRealRight(result, a, n, Value_ModAssign);
}
