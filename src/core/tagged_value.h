// The 16-byte value of every script variable, built-in argument and result, array cell and member slot.
//
// Compiled game code and the runtime keep values by address and call the routines here for everything that is not
// a plain move. The common cases (copying or releasing a number, adding two reals) are inline and decide with one
// or two tests on the kind word; only kinds that own or share something go out of line.
#pragma once

#include <cstdint>
#include <cstring>
#if defined(__x86_64__)
#include <emmintrin.h>
#endif

struct SharedString;
struct ValueArray;
class ZARaziduRira;

// The kind word's low 24 bits; the names are those Value_KindName answers.
enum ValueKind : uint32_t {
    VALUE_REAL = 0,        // "number": payload is a double
    VALUE_STRING = 1,      // SharedString*, may be null; owns one reference
    VALUE_ARRAY = 2,       // ValueArray*, may be null; owns one reference
    VALUE_PTR = 3,         // raw pointer; owns the pointee when VALUE_FLAG_OWNED is set
    VALUE_VEC3 = 4,
    VALUE_UNDEFINED = 5,
    VALUE_OBJECT = 6,      // ZARaziduRira*, owned by the collector ("method" for a function object)
    VALUE_INT32 = 7,       // low 4 bytes
    VALUE_VEC4 = 8,
    VALUE_VEC44 = 9,
    VALUE_INT64 = 10,
    VALUE_ACCESSOR = 11,
    VALUE_NULL = 12,
    VALUE_BOOL = 13,       // a double, 1.0 or 0.0 as the runtime makes them
    VALUE_ITERATOR = 14,
    VALUE_UNSET = 0xFFFFFF,
};

constexpr uint32_t VALUE_KIND_MASK = 0xFFFFFF;
// Flags word: bits 0 to 2 are a member slot's attributes; bit 3 marks a ptr value that owns its pointee.
constexpr uint32_t VALUE_FLAG_ATTRIBUTES = 0x7;
constexpr uint32_t VALUE_FLAG_OWNED = 0x8;

struct TaggedValue {
    union {
        double real;
        int32_t i32;
        int64_t i64;
        SharedString* str;
        ValueArray* arr;
        void* ptr;
        ZARaziduRira* obj;
    };
    uint32_t flags;
    uint32_t kind;
};
static_assert(sizeof(TaggedValue) == 16, "values are exchanged with compiled code and stored contiguously");

// Base of whatever an owning ptr value points at: releasing the value deletes it through this destructor.
class OwnedPointee {
public:
    virtual ~OwnedPointee() = default;
};

// The argument list of a compiled script that changes its own arguments (Value_CopyArgs).
struct ValueArgList {
    int32_t count;
    TaggedValue** values;
};

// ---------------------------------------------------------------------------------------------------------------
// Plain construction. These write all 16 bytes and release nothing (for fresh storage).

inline void Value_InitUnset(TaggedValue* v) {
    v->i64 = 0;
    v->flags = 0;
    v->kind = VALUE_UNSET;
}
inline void Value_InitUndefined(TaggedValue* v) {
    v->i64 = 0;
    v->flags = 0;
    v->kind = VALUE_UNDEFINED;
}
inline void Value_InitReal(TaggedValue* v, double x) {
    v->real = x;
    v->flags = 0;
    v->kind = VALUE_REAL;
}
inline void Value_InitBool(TaggedValue* v, bool b) {
    v->real = b ? 1.0 : 0.0;
    v->flags = 0;
    v->kind = VALUE_BOOL;
}
inline void Value_InitInt32(TaggedValue* v, int32_t n) {
    v->i64 = n;
    v->flags = 0;
    v->kind = VALUE_INT32;
}
inline void Value_InitInt64(TaggedValue* v, int64_t n) {
    v->i64 = n;
    v->flags = 0;
    v->kind = VALUE_INT64;
}

// ---------------------------------------------------------------------------------------------------------------
// Release, copy and assignment.

// Kinds 1 to 4 need releasing: ((kind - 1) AND 0xFFFFFC) == 0.
inline bool Value_NeedsRelease(const TaggedValue* v) { return ((v->kind - 1) & 0xFFFFFCu) == 0; }

// Kinds whose copy does more than move 16 bytes: string and array (a reference), ptr (ownership stays with the
// source) and object (the collector's write barrier).
constexpr uint32_t VALUE_WORK_KINDS =
    (1u << VALUE_STRING) | (1u << VALUE_ARRAY) | (1u << VALUE_PTR) | (1u << VALUE_OBJECT);
inline bool Value_CopyNeedsWork(uint32_t kind) {
    return kind <= VALUE_OBJECT && ((VALUE_WORK_KINDS >> kind) & 1u) != 0;
}

// Releases what the value owns: a string or array reference, an owned pointee. The kind word is left as it was;
// a string's or owned pointer's payload becomes null, as does an array's when this was its last reference.
void Value_Free(TaggedValue* v);

// The release that compiled code inlines: the out-of-line call happens only for kinds that own something.
inline void Value_Release(TaggedValue* v) {
    if (Value_NeedsRelease(v)) Value_Free(v);
}

// The 16 bytes of src into dst, as two 8-byte moves. A value is usually written as its payload and its flags and
// kind just before it is copied; one 16-byte load of those two fresh stores cannot take them from the store
// buffer and waits for them to reach the cache. The empty asm keeps the compiler from fusing the moves again.
inline void Value_CopyBits(TaggedValue* dst, const TaggedValue* src) {
    uint64_t payload, tag;
    std::memcpy(&payload, src, 8);
    std::memcpy(&tag, reinterpret_cast<const char*>(src) + 8, 8);
    asm("" : "+r"(payload), "+r"(tag));
    std::memcpy(dst, &payload, 8);
    std::memcpy(reinterpret_cast<char*>(dst) + 8, &tag, 8);
}

// The same copy made with one 16-byte store where the processor has vector registers: for filling an array of a
// call's arguments, where every argument is a store and stores are what such a call runs short of first. The two
// halves still come in as 8-byte loads (the empty asm keeps the compiler from fusing them into one 16-byte load),
// but merging them adds latency, so a value that a chain of work reads back at once (a variable updated in a
// loop) is copied with Value_CopyBits.
inline void Value_CopyBitsOneStore(TaggedValue* dst, const TaggedValue* src) {
#if defined(__x86_64__)
    const double* halves = reinterpret_cast<const double*>(src);
    __m128d payload = _mm_load_sd(halves);
    asm("" : "+x"(payload));
    _mm_storeu_pd(reinterpret_cast<double*>(dst), _mm_loadh_pd(payload, halves + 1));
#else
    Value_CopyBits(dst, src);
#endif
}

namespace value_detail {
void CopyShared(TaggedValue* dst, const TaggedValue* src);
TaggedValue* Assign(TaggedValue* dst, const TaggedValue* src);
}  // namespace value_detail

// Constructs dst as a copy of src; dst is raw storage, nothing in it is released. A copy of an array without an
// owner makes src its owner. A copy of an owning ptr value refers to the pointee without owning it.
inline void Value_Copy(TaggedValue* dst, const TaggedValue* src) {
    Value_CopyBits(dst, src);
    if (Value_CopyNeedsWork(src->kind)) value_detail::CopyShared(dst, src);
}

// dst = src: releases dst's old content (never freeing an array that src still holds). Returns dst.
inline TaggedValue* Value_Assign(TaggedValue* dst, const TaggedValue* src) {
    if (!Value_NeedsRelease(dst) && !Value_CopyNeedsWork(src->kind)) {
        Value_CopyBits(dst, src);
        return dst;
    }
    return value_detail::Assign(dst, src);
}

// For a compiled script that changes its own arguments: copies the count arguments into values, points pointers
// at the copies and records count and pointers in list.
void Value_CopyArgs(ValueArgList* list, int32_t count, TaggedValue* const* args, TaggedValue* values,
                    TaggedValue** pointers);

// ---------------------------------------------------------------------------------------------------------------
// Names and the operand-type error.

// "number", "string", "array", ... ("method" for a function object, "unknown" for the unset and unknown kinds).
const char* Value_KindName(const TaggedValue* v);

// Raises "invalid type for <op> lhs=<text> (type=<kind>), rhs=<text> (type=<kind>)".
void Value_TypeError(const char* op, const TaggedValue* l, const TaggedValue* r);

// ---------------------------------------------------------------------------------------------------------------
// Compound operators: each changes l in place and returns it. Misuse raises a runtime error; while errors are
// being caught the operator returns with l as the error left it.

namespace value_detail {
TaggedValue* AddAssign(TaggedValue* l, const TaggedValue* r);
TaggedValue* SubAssign(TaggedValue* l, const TaggedValue* r);
TaggedValue* MulAssign(TaggedValue* l, const TaggedValue* r);
TaggedValue* DivAssign(TaggedValue* l, const TaggedValue* r);
}  // namespace value_detail

inline bool Value_BothReal(const TaggedValue* a, const TaggedValue* b) {
    return (a->kind | b->kind) == VALUE_REAL;
}

inline TaggedValue* Value_AddAssign(TaggedValue* l, const TaggedValue* r) {
    if (Value_BothReal(l, r)) {
        l->real += r->real;
        return l;
    }
    return value_detail::AddAssign(l, r);
}
inline TaggedValue* Value_SubAssign(TaggedValue* l, const TaggedValue* r) {
    if (Value_BothReal(l, r)) {
        l->real -= r->real;
        return l;
    }
    return value_detail::SubAssign(l, r);
}
inline TaggedValue* Value_MulAssign(TaggedValue* l, const TaggedValue* r) {
    if (Value_BothReal(l, r)) {
        l->real *= r->real;
        return l;
    }
    return value_detail::MulAssign(l, r);
}
inline TaggedValue* Value_DivAssign(TaggedValue* l, const TaggedValue* r) {
    if (Value_BothReal(l, r)) {
        l->real /= r->real;
        return l;
    }
    return value_detail::DivAssign(l, r);
}
TaggedValue* Value_ModAssign(TaggedValue* l, const TaggedValue* r);
TaggedValue* Value_OrAssign(TaggedValue* l, int64_t n);

// += with a typed right operand (the result kinds differ from Value_AddAssign's for int32 l).
TaggedValue* Value_AddAssignReal(TaggedValue* l, double x);
TaggedValue* Value_AddAssignInt(TaggedValue* l, int32_t n);
TaggedValue* Value_AddAssignInt64(TaggedValue* l, int64_t n);
TaggedValue* Value_AddAssignText(TaggedValue* l, const char* text);

// out (raw storage) receives a copy of the old value; then v is changed by one.
void Value_PostIncrement(TaggedValue* v, TaggedValue* out);
void Value_PostDecrement(TaggedValue* v, TaggedValue* out);

// ---------------------------------------------------------------------------------------------------------------
// Two-operand forms: result is raw storage that receives a copy of the left operand with the compound operator
// applied. Each returns result.

namespace value_detail {
TaggedValue* Add(TaggedValue* result, const TaggedValue* a, const TaggedValue* b);
TaggedValue* Sub(TaggedValue* result, const TaggedValue* a, const TaggedValue* b);
TaggedValue* Mul(TaggedValue* result, const TaggedValue* a, const TaggedValue* b);
TaggedValue* Div(TaggedValue* result, const TaggedValue* a, const TaggedValue* b);
}  // namespace value_detail

inline TaggedValue* Value_Add(TaggedValue* result, const TaggedValue* a, const TaggedValue* b) {
    if (Value_BothReal(a, b)) {
        Value_InitReal(result, a->real + b->real);
        return result;
    }
    return value_detail::Add(result, a, b);
}
inline TaggedValue* Value_Sub(TaggedValue* result, const TaggedValue* a, const TaggedValue* b) {
    if (Value_BothReal(a, b)) {
        Value_InitReal(result, a->real - b->real);
        return result;
    }
    return value_detail::Sub(result, a, b);
}
inline TaggedValue* Value_Mul(TaggedValue* result, const TaggedValue* a, const TaggedValue* b) {
    if (Value_BothReal(a, b)) {
        Value_InitReal(result, a->real * b->real);
        return result;
    }
    return value_detail::Mul(result, a, b);
}
inline TaggedValue* Value_Div(TaggedValue* result, const TaggedValue* a, const TaggedValue* b) {
    if (Value_BothReal(a, b)) {
        Value_InitReal(result, a->real / b->real);
        return result;
    }
    return value_detail::Div(result, a, b);
}
TaggedValue* Value_Mod(TaggedValue* result, const TaggedValue* a, const TaggedValue* b);

TaggedValue* Value_AddValueReal(TaggedValue* result, const TaggedValue* a, double x);
TaggedValue* Value_AddValueFloat(TaggedValue* result, const TaggedValue* a, float f);
TaggedValue* Value_AddValueInt(TaggedValue* result, const TaggedValue* a, int32_t n);
TaggedValue* Value_AddValueInt64(TaggedValue* result, const TaggedValue* a, int64_t n);
TaggedValue* Value_AddRealValue(TaggedValue* result, double x, const TaggedValue* b);
TaggedValue* Value_AddIntValue(TaggedValue* result, int32_t n, const TaggedValue* b);
TaggedValue* Value_SubValueReal(TaggedValue* result, const TaggedValue* a, double x);
TaggedValue* Value_SubValueInt(TaggedValue* result, const TaggedValue* a, int32_t n);
TaggedValue* Value_SubRealValue(TaggedValue* result, double x, const TaggedValue* b);
TaggedValue* Value_SubIntValue(TaggedValue* result, int32_t n, const TaggedValue* b);
TaggedValue* Value_MulValueReal(TaggedValue* result, const TaggedValue* a, double x);
TaggedValue* Value_MulValueInt(TaggedValue* result, const TaggedValue* a, int32_t n);
TaggedValue* Value_MulRealValue(TaggedValue* result, double x, const TaggedValue* b);
TaggedValue* Value_MulIntValue(TaggedValue* result, int32_t n, const TaggedValue* b);
TaggedValue* Value_DivValueReal(TaggedValue* result, const TaggedValue* a, double x);
TaggedValue* Value_DivRealValue(TaggedValue* result, double x, const TaggedValue* b);
TaggedValue* Value_ModValueInt(TaggedValue* result, const TaggedValue* a, int32_t n);

// ---------------------------------------------------------------------------------------------------------------
// Releases off the main thread. Reference counts are plain integers changed only on the main thread (atomic
// counts would tax every copy of a string or array). A thread that must drop values (the collector's background
// freeing) marks itself once; its Value_Free calls are then queued until the main thread calls
// Value_ReleaseDeferred (once per step, before it touches what the thread handed back).

void Value_DeferReleasesOnThisThread();
void Value_ReleaseDeferred();
