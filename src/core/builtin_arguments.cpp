// The argument accessors of built-in routines: each reads argument n, converts it by its kind and, for a kind it
// does not take, raises its error naming the running built-in and answers its failure result.

#include <bit>
#include <cstring>

#include "core/builtin_function.h"
#include "core/memory_manager.h"
#include "core/runtime_error.h"
#include "core/script_object_services.h"
#include "core/shared_string.h"
#include "core/tagged_value.h"
#include "core/value_conversion.h"

namespace {

// Outside any built-in call Function_Current answers null; the fixed text then gives the message
// something to print for its first %s.
const char* CurrentName() {
    const BuiltinFunctionEntry* current = Function_Current();
    return current != nullptr ? current->name : "(null)";
}

// The format must take a name, an int and a kind name, in that order. Accessors count arguments
// from 0 and messages from 1, hence n + 1. Nothing is returned here: the caller gives its own
// failure result afterwards.
[[gnu::noinline, gnu::cold]] void KindError(const char* format, const TaggedValue* args, int n) {
    Error_Raise(format, CurrentName(), n + 1, Value_KindName(&args[n]));
}

// A string is converted only when its text starts with a decimal digit; objects always are.
bool NumericConversion(const TaggedValue& arg, TaggedValue& out) {
    // The kind is compared through the mask, so bits of kind outside it do not hide a string.
    if ((arg.kind & VALUE_KIND_MASK) == VALUE_STRING) {
        // The first character decides alone: "-3" and " 4" are refused, while "5x" passes and only
        // turns out to be no number in the conversion below.
        const char* text = Value_GetStringText(&arg);
        if (text == nullptr || text[0] < '0' || text[0] > '9') return false;
    }
    // Callers pass their local copy as out and args[n] as arg, so the argument itself stays intact
    // for a later error message or for quoting its text.
    out = JS_ToNumber(&arg);
    return true;
}

// The bits are compared because a NaN is unequal even to itself, and because this singles out the
// NaN of a failed conversion from NaNs with other bits.
bool IsConversionNaN(double x) { return std::bit_cast<uint64_t>(x) == kJSConversionNaNBits; }

// These texts go through KindError and share its three values. kTextNoRoom is the exception: it
// takes only the name and the position and is passed to Error_Raise directly.
constexpr char kTextB[] = "%s argument %d incorrect type (%s) expecting a Number (QBGB)";
constexpr char kTextF[] = "%s argument %d incorrect type (%s) expecting a Number (QBGF)";
constexpr char kTextR[] = "%s argument %d incorrect type (%s) expecting a Number (QBGR)";
constexpr char kTextI32[] = "%s argument %d incorrect type (%s) expecting a Number (QBGI32)";
constexpr char kTextU32[] = "%s argument %d incorrect type (%s) expecting a Number (QBGU32)";
constexpr char kTextI64[] = "%s argument %d incorrect type (%s) expecting a Number";
constexpr char kTextPointer[] = "%s argument %d incorrect type (%s) expecting a Number or Pointer";
constexpr char kTextS[] = "%s argument %d incorrect type (%s) expecting a String (QBGS)";
constexpr char kTextNoRoom[] = "%s argument %d: out of memory for its text (QBGS)";

}  // namespace

// Reals are true only above one half, so 0.5 is false and 0.6 true; negative numbers are false.
// Strings and objects are not converted here: even the string "1" raises the error.
bool QBGB(TaggedValue* args, int n) {
    const TaggedValue& a = args[n];
    switch (a.kind & VALUE_KIND_MASK) {
        case VALUE_REAL: return a.real > 0.5;
        case VALUE_INT32: return a.i32 > 0;
        case VALUE_INT64: return a.i64 > 0;
        case VALUE_BOOL: return a.real != 0.0;  // NaN counts as true
        case VALUE_UNDEFINED: return false;
        default: KindError(kTextB, args, n); return false;
    }
}

// The inline QBGR compares the whole kind with VALUE_REAL, while this switch masks it first. The
// VALUE_REAL case therefore still matters for a real whose kind carries further bits.
double builtin_detail::QBGR_Converted(TaggedValue* args, int n) {
    TaggedValue a = args[n];
    switch (a.kind & VALUE_KIND_MASK) {
        case VALUE_REAL:
        case VALUE_BOOL: return a.real;
        case VALUE_INT32: return a.i32;
        // A double holds integers exactly up to 2^53; larger magnitudes may be rounded.
        case VALUE_INT64: return static_cast<double>(a.i64);
        case VALUE_STRING:
        case VALUE_OBJECT:
            // On success a holds the converted number. On refusal control falls into the default
            // case, which reports the kind of the untouched args[n].
            if (NumericConversion(args[n], a)) return a.real;
            [[fallthrough]];
        default: KindError(kTextR, args, n); return 0.0;
    }
}

float builtin_detail::QBGF_Converted(TaggedValue* args, int n) {
    TaggedValue a = args[n];
    switch (a.kind & VALUE_KIND_MASK) {
        case VALUE_REAL:
        case VALUE_BOOL: return static_cast<float>(a.real);
        // Integers go straight to float and are rounded there: 16777217 becomes 16777216, as a
        // float has 24 significant bits.
        case VALUE_INT32: return static_cast<float>(a.i32);
        case VALUE_INT64: return static_cast<float>(a.i64);
        case VALUE_STRING:
        case VALUE_OBJECT:
            if (NumericConversion(args[n], a)) return static_cast<float>(a.real);
            [[fallthrough]];
        default: KindError(kTextF, args, n); return 0.0f;
    }
}

// Answers the low 32 bits of the number, whatever kind it comes from. Unlike the real and float
// accessors, it also reports a text that passed the digit check but converted to NaN.
int32_t builtin_detail::QBGI32_Converted(TaggedValue* args, int n) {
    TaggedValue a = args[n];
    switch (a.kind & VALUE_KIND_MASK) {
        case VALUE_REAL:
        case VALUE_BOOL: return Real_TruncateLow32(a.real);
        case VALUE_INT32: return a.i32;
        // Bits above the low 32 are dropped: 0x100000002 gives 2.
        case VALUE_INT64: return static_cast<int32_t>(static_cast<uint32_t>(a.i64));
        case VALUE_STRING:
        case VALUE_OBJECT:
            if (NumericConversion(args[n], a)) {
                if (IsConversionNaN(a.real)) {
                    // The text is fetched from args[n], because a has been overwritten with the
                    // number by now.
                    const char* text = Value_GetStringText(&args[n]);
                    if (text != nullptr) {
                        Error_Raise("%s argument %d unable to convert to integer from provided string (%s), result "
                                    "is nan",
                                    CurrentName(), n + 1, text);
                    } else {
                        // Without a text to quote, the message leaves that part out.
                        Error_Raise("%s argument %d unable to convert to integer, result is nan", CurrentName(), n + 1);
                    }
                }
                // A NaN gets here too once its error is raised, and truncates to 0, so "5x" yields
                // one error and the result 0.
                return Real_TruncateLow32(a.real);
            }
            [[fallthrough]];
        default: KindError(kTextI32, args, n); return 0;
    }
}

namespace {
// Negative reals truncate as signed 32-bit numbers, the others as unsigned ones.
uint32_t TruncateUnsigned(double x) {
    // The signed path turns -1.0 into 0xFFFFFFFF. The 64-bit path is needed for 4294967295.0,
    // which does not fit a signed 32-bit number. NaN compares false and takes the 64-bit path.
    return x < 0.0 ? static_cast<uint32_t>(Real_TruncateInt32(x)) : static_cast<uint32_t>(Real_TruncateInt64(x));
}
}  // namespace

uint32_t QBGU32(TaggedValue* args, int n) {
    TaggedValue a = args[n];
    switch (a.kind & VALUE_KIND_MASK) {
        case VALUE_REAL:
        case VALUE_BOOL: return TruncateUnsigned(a.real);
        case VALUE_INT32: return static_cast<uint32_t>(a.i32);
        // Negative integers wrap modulo 2^32: -5 becomes 0xFFFFFFFB.
        case VALUE_INT64: return static_cast<uint32_t>(a.i64);
        case VALUE_STRING:
        case VALUE_OBJECT:
            if (NumericConversion(args[n], a)) return TruncateUnsigned(a.real);
            [[fallthrough]];
        default: KindError(kTextU32, args, n); return 0;
    }
}

// Integer kinds are passed on without a detour through double, so values beyond 2^53 keep all
// their digits. Reals lose their fraction toward zero: -2.9 gives -2.
int64_t Arg_GetInt64(TaggedValue* args, int n) {
    TaggedValue a = args[n];
    switch (a.kind & VALUE_KIND_MASK) {
        case VALUE_REAL:
        case VALUE_BOOL: return Real_TruncateInt64(a.real);
        case VALUE_INT32: return a.i32;
        case VALUE_INT64: return a.i64;
        case VALUE_STRING:
        case VALUE_OBJECT:
            if (NumericConversion(args[n], a)) return Real_TruncateInt64(a.real);
            [[fallthrough]];
        default: KindError(kTextI64, args, n); return 0;
    }
}

// Stricter than the other numeric accessors: bools, strings and objects raise the error. The
// failure result is -1, not 0.
int32_t Arg_GetPointer(TaggedValue* args, int n) {
    const TaggedValue& a = args[n];
    switch (a.kind & VALUE_KIND_MASK) {
        case VALUE_REAL: return Real_TruncateInt32(a.real);
        case VALUE_INT32: return a.i32;
        case VALUE_INT64:
        case VALUE_PTR: return static_cast<int32_t>(static_cast<uint32_t>(a.i64));
        default: KindError(kTextPointer, args, n); return -1;
    }
}

// The result is never null. A string argument lends its own characters, and other kinds get a
// scratch copy, so a caller that keeps the text longer than either must copy it.
const char* QBGS(TaggedValue* args, int n) {
    const TaggedValue& a = args[n];
    switch (a.kind & VALUE_KIND_MASK) {
        case VALUE_STRING: {
            const char* text = Value_GetStringText(&a);
            return text != nullptr ? text : "";
        }
        case VALUE_REAL:
        case VALUE_OBJECT:
        case VALUE_INT32:
        case VALUE_INT64:
        case VALUE_BOOL: {
            // The text form is built aside, then copied to the scratch text buffer, where it lives until the
            // buffer is reset (once per frame).
            int32_t capacity = 16;
            // Value_ToString receives the addresses of the buffer and its capacity so that it can
            // replace both while writing. The later copy and free must therefore use buffer as it
            // stands after the call.
            char* buffer = static_cast<char*>(MemAlloc(static_cast<uint32_t>(capacity), false));
            buffer[0] = '\0';
            char* writePos = buffer;
            Value_ToString(&writePos, &buffer, &capacity, &a);
            char* text = TextBuffer_Reserve(capacity);
            // writePos - buffer is the text's length and the extra byte its terminator: "3" copies
            // two bytes.
            if (text != nullptr) memcpy(text, buffer, static_cast<size_t>(writePos - buffer) + 1);
            // Freed before the null check, so that the failure path gives the buffer back as well.
            MemoryManager::Free(buffer);
            if (text == nullptr) {
                Error_Raise(kTextNoRoom, CurrentName(), n + 1);
                return "";
            }
            return text;
        }
        default: KindError(kTextS, args, n); return "";
    }
}
