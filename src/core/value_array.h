// Copy-on-write arrays: the payload of array values, with the packed two-dimensional index of compiled code.
//
// A packed index a names cell [a / 32000][a % 32000] (both truncating); ARRAY_INDEX_NONE names the whole variable.
// Only the array's owner value, or the only holder, changes an array in place; every other writer copies first.
#pragma once

#include <cstdint>

#include "core/tagged_value.h"

constexpr int32_t ARRAY_INDEX_STRIDE = 32000;
constexpr int32_t ARRAY_INDEX_NONE = INT32_MIN;  // 0x80000000

struct ValueArrayRow {
    int32_t length;
    TaggedValue* cells;
};

struct ValueArray {
    // Changed only on the main thread (see Value_DeferReleasesOnThisThread), so no lock or atomic is needed.
    int32_t refCount;
    ValueArrayRow* rows;
    const TaggedValue* owner;  // compared, never followed
    uint32_t visitStamp;       // text conversion cycle stop
    uint32_t gcStamp;          // the collector's cycle stop while it walks cells
    int32_t rowCount;
};

// The last failed element access, read by the variable-access error text.
struct ArrayIndexErrorInfo {
    bool failed;
    int32_t i;
    int32_t j;
    int32_t rowCount;   // 0 without an array
    int32_t rowLength;  // -1 without row i
};
extern ArrayIndexErrorInfo ArrayIndexError;

inline void Array_SplitIndex(int32_t a, int32_t* i, int32_t* j) {
    *i = a / ARRAY_INDEX_STRIDE;
    *j = a % ARRAY_INDEX_STRIDE;
}

// A new array: one reference, no rows, the given owner.
ValueArray* ValueArray_Create(const TaggedValue* owner);
// The copy-on-write copy: shares the cells' strings and arrays, drops one reference of the source.
ValueArray* ValueArray_Copy(ValueArray* array, const TaggedValue* newOwner);

// A cell for reading, raising the index errors; the value itself when it is not an array, null when out of range.
TaggedValue* Value_ArrayElement2D(TaggedValue* v, int32_t a);
// A cell or null; raises only "ARRAY argument is unset".
TaggedValue* Array_ElementAddress(TaggedValue* v, int32_t a);
// The cell compiled code writes, making, copying and growing the array as needed; null for a negative index.
TaggedValue* Array_ElementForWrite(TaggedValue* v, int32_t a);
// out (fresh) receives the whole variable or one cell; false (out the real 0) when the cell does not exist.
bool Variable_ReadElement(TaggedValue* out, TaggedValue* variable, int32_t a);
// Stores source into the whole variable or into one cell.
void Variable_WriteElement(TaggedValue* variable, const TaggedValue* source, int32_t a);
// Stores source into a cell of an array the caller has made writable; a negative index stores nothing.
void Array_SetElement(TaggedValue* arrayValue, const TaggedValue* source, int32_t a);

namespace value_detail {
// Drops one reference of array held by holder; the last frees every cell, row and the record (true).
bool ArrayRelease(ValueArray* array, const TaggedValue* holder);
}  // namespace value_detail
