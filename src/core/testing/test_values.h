// Values for tests: makers of each kind (a struct with a toString too), a holder that releases, and the text form
// as a std::string.
#pragma once

#include <string>
#include <vector>

#include "core/memory_manager.h"
#include "core/object_base.h"
#include "core/shared_string.h"
#include "core/tagged_value.h"
#include "core/utf8.h"
#include "core/value_array.h"
#include "core/value_conversion.h"

namespace test_values {

inline TaggedValue Real(double x) {
    TaggedValue v;
    Value_InitReal(&v, x);
    return v;
}
inline TaggedValue Int32(int32_t n) {
    TaggedValue v;
    Value_InitInt32(&v, n);
    return v;
}
inline TaggedValue Int64(int64_t n) {
    TaggedValue v;
    Value_InitInt64(&v, n);
    return v;
}
inline TaggedValue Bool(bool b) {
    TaggedValue v;
    Value_InitBool(&v, b);
    return v;
}
inline TaggedValue Undefined() {
    TaggedValue v;
    Value_InitUndefined(&v);
    return v;
}
inline TaggedValue Kind(uint32_t kind) {
    TaggedValue v{};
    v.kind = kind;
    return v;
}
inline TaggedValue Ptr(void* p) {
    TaggedValue v{};
    v.ptr = p;
    v.kind = VALUE_PTR;
    return v;
}
// A new string value (one reference, which the caller releases).
inline TaggedValue String(const char* text) {
    TaggedValue v;
    Value_InitUndefined(&v);
    Value_SetString(&v, text);
    return v;
}
// A new one-row array of reals.
inline TaggedValue Row(std::initializer_list<double> cells) {
    TaggedValue v;
    Value_InitUndefined(&v);
    int32_t j = 0;
    for (double x : cells) Value_InitReal(Array_ElementForWrite(&v, j++), x);
    return v;
}

// A chain of diamonds: at depth 0 the array [7], at each depth above an array whose two cells both hold the one
// below. The same array is held twice at each level, so a writer without references writes 2^depth sevens.
inline TaggedValue DiamondChain(int depth) {
    TaggedValue chain = Row({7});
    for (int level = 1; level <= depth; ++level) {
        TaggedValue next;
        Value_InitUndefined(&next);
        for (int32_t cell = 0; cell < 2; ++cell) Value_Copy(Array_ElementForWrite(&next, cell), &chain);
        Value_Release(&chain);
        chain = next;
    }
    return chain;
}

// True when v has the shape of DiamondChain(depth), whether its cells share one array or hold copies.
inline bool IsDiamondChain(const TaggedValue* v, int depth) {
    if ((v->kind & VALUE_KIND_MASK) != VALUE_ARRAY || v->arr == nullptr || v->arr->rowCount != 1) return false;
    const ValueArrayRow& row = v->arr->rows[0];
    if (depth == 0) return row.length == 1 && row.cells[0].kind == VALUE_REAL && row.cells[0].real == 7;
    return row.length == 2 && IsDiamondChain(&row.cells[0], depth - 1) && IsDiamondChain(&row.cells[1], depth - 1);
}

// The first row of an array value as reals (none for any other value).
inline std::vector<double> RealsOf(const TaggedValue& v) {
    std::vector<double> reals;
    if ((v.kind & VALUE_KIND_MASK) != VALUE_ARRAY || v.arr == nullptr || v.arr->rowCount < 1) return reals;
    for (int32_t j = 0; j < v.arr->rows[0].length; ++j) reals.push_back(Value_GetReal(&v.arr->rows[0].cells[j]));
    return reals;
}

// The text form of a value.
inline std::string Text(const TaggedValue* v) {
    char* text = String_Format(v);
    std::string result = text != nullptr ? text : "";
    MemoryManager::Free(text);
    return result;
}

// Owns one value and releases it at the end of the scope.
struct Held {
    TaggedValue v;
    explicit Held(TaggedValue value) : v(value) {}
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() { Value_Release(&v); }
};

}  // namespace test_values
