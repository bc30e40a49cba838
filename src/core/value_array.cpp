/*
 * Implements reference-counted arrays of rows of tagged values, where plain assignment shares one
 * array and a write decides whether to copy it first. Writers make the array writable, grow it
 * until the cell exists and only then touch the cell, while readers check bounds and leave the
 * shape alone. Each array can remember the address of one value as its owner, and several accesses
 * fill in a missing owner on the way. Failed element reads and writes through variables go into a
 * shared error record instead of being raised.
 */
#include "core/value_array.h"

#include <cstring>

#include "core/memory_manager.h"
#include "core/runtime_error.h"

// The functions here set failed but don't clear it, so whoever must tell a new failure from an old
// one resets the record first.
ArrayIndexErrorInfo ArrayIndexError = {false, 0, 0, 0, -1};

namespace {

bool IsArray(const TaggedValue* v) { return (v->kind & VALUE_KIND_MASK) == VALUE_ARRAY; }

// Grows the row table to exactly rowCount rows, zero-filled.
bool GrowRows(ValueArray* array, int32_t rowCount) {
    // The result stays in a local until it is checked, so a failed allocation leaves the array's
    // fields as they were. rowCount must not be below the current count, or the size of the
    // cleared tail would wrap.
    auto* rows = static_cast<ValueArrayRow*>(
        MemRealloc(array->rows, static_cast<uint32_t>(rowCount) * sizeof(ValueArrayRow)));
    if (rows == nullptr) return false;
    // Zeroed rows have length 0 and null cells, which is the state GrowCells starts from and
    // FreeArray can walk.
    std::memset(rows + array->rowCount, 0, static_cast<size_t>(rowCount - array->rowCount) * sizeof(ValueArrayRow));
    array->rows = rows;
    array->rowCount = rowCount;
    return true;
}

// Grows a row to exactly length cells, zero-filled (so they read as the real 0).
bool GrowCells(ValueArrayRow* row, int32_t length) {
    // Growing may move the cells, so a cell address taken earlier must not be used afterwards.
    auto* cells =
        static_cast<TaggedValue*>(MemRealloc(row->cells, static_cast<uint32_t>(length) * sizeof(TaggedValue)));
    if (cells == nullptr) return false;
    std::memset(static_cast<void*>(cells + row->length), 0,
                static_cast<size_t>(length - row->length) * sizeof(TaggedValue));
    row->cells = cells;
    row->length = length;
    return true;
}

// Works from the inside out: the cells give up their references before the memory that holds them
// goes.
void FreeArray(ValueArray* array) {
    for (int32_t i = 0; i < array->rowCount; ++i) {
        ValueArrayRow& row = array->rows[i];
        for (int32_t j = 0; j < row.length; ++j) {
            Value_Release(&row.cells[j]);
            Value_InitUndefined(&row.cells[j]);
        }
        MemoryManager::Free(row.cells);
    }
    MemoryManager::Free(array->rows);
    MemoryManager::Free(array);
}

void RecordIndexError(const ValueArray* array, int32_t i, int32_t j) {
    ArrayIndexError.failed = true;
    ArrayIndexError.i = i;
    ArrayIndexError.j = j;
    ArrayIndexError.rowCount = array != nullptr ? array->rowCount : 0;
    // The range test must come before rows[i] is read. It also tells a missing row (-1) from one
    // that exists but is empty (0).
    ArrayIndexError.rowLength = (array != nullptr && i >= 0 && i < array->rowCount) ? array->rows[i].length : -1;
}

// The cell [i][j] of a writable array, growing it; null for a negative index.
TaggedValue* GrowToCell(ValueArray* array, int32_t i, int32_t j) {
    // Rows grow before j is checked, so a negative j can still add rows: on an empty array, -1
    // splits into i = 0 and j = -1, which creates row 0 and then returns null. A negative i cannot
    // pass this test, since rowCount is at least 0.
    if (i >= array->rowCount && !GrowRows(array, i + 1)) return nullptr;
    if (i < 0 || j < 0) return nullptr;
    ValueArrayRow* row = &array->rows[i];
    if (j >= row->length && !GrowCells(row, j + 1)) return nullptr;
    return &row->cells[j];
}

// Makes the array of v writable by v: a non-owner that shares it gets its own copy.
void MakeWritable(TaggedValue* v) {
    // The owner writes in place even while others share the array, and they see the change. If the
    // copy cannot be allocated, v->arr becomes null, so callers test it afterwards.
    if (v->arr->owner != v && v->arr->refCount != 1) v->arr = ValueArray_Copy(v->arr, v);
}

}  // namespace

namespace value_detail {

bool ArrayRelease(ValueArray* array, const TaggedValue* holder) {
    // Ownership is a bare address, so it ends when that value lets go; another value placed later
    // at the same address would otherwise pass for the owner.
    if (array->owner == holder) array->owner = nullptr;
    // The count drops either way: from 2 it becomes 1 and the array stays, from 1 it becomes 0 and
    // the array is freed.
    if (array->refCount-- > 1) return false;
    FreeArray(array);
    return true;
}

}  // namespace value_detail

ValueArray* ValueArray_Create(const TaggedValue* owner) {
    auto* array = static_cast<ValueArray*>(MemAlloc(sizeof(ValueArray), true));
    if (array == nullptr) return nullptr;
    array->refCount = 1;
    array->owner = owner;
    return array;
}

// The copy is one level deep, and its owner is newOwner, so that value's later writes need no
// further copy. The caller must stop using the source pointer, because the reference given up here
// may have been the last.
ValueArray* ValueArray_Copy(ValueArray* array, const TaggedValue* newOwner) {
    if (array == nullptr) return nullptr;
    ValueArray* copy = ValueArray_Create(newOwner);
    if (copy != nullptr && array->rowCount > 0 && GrowRows(copy, array->rowCount)) {
        for (int32_t i = 0; i < array->rowCount; ++i) {
            const ValueArrayRow& from = array->rows[i];
            // An empty row needs no cells, as GrowRows has already left it zeroed in the copy.
            if (from.length == 0 || !GrowCells(&copy->rows[i], from.length)) continue;
            for (int32_t j = 0; j < from.length; ++j) Value_Copy(&copy->rows[i].cells[j], &from.cells[j]);
        }
    }
    // The writer's reference moves to the copy.
    value_detail::ArrayRelease(array, newOwner);
    return copy;
}

TaggedValue* Value_ArrayElement2D(TaggedValue* v, int32_t a) {
    if (!IsArray(v) || v->arr == nullptr) {
        Error_Raise("trying to index variable that is not an array");
        return v;
    }
    int32_t i, j;
    Array_SplitIndex(a, &i, &j);
    ValueArray* array = v->arr;
    // An array loses its owner when that value releases it; the next value to read through here
    // takes over, even if the index then proves out of range.
    if (array->owner == nullptr) array->owner = v;
    if (i < 0 || i >= array->rowCount) {
        Error_Raise("first index out of bounds request %d maximum size is %d", i, array->rowCount);
        return nullptr;
    }
    ValueArrayRow& row = array->rows[i];
    if (j < 0 || j >= row.length) {
        Error_Raise("second index out of bounds request %d,%d maximum size is %d", i, j, row.length);
        return nullptr;
    }
    return &row.cells[j];
}

// Unlike Value_ArrayElement2D, this lookup leaves the owner untouched and reports a bad index only
// by returning null.
TaggedValue* Array_ElementAddress(TaggedValue* v, int32_t a) {
    if (v->kind == VALUE_UNSET) {
        Error_Raise("ARRAY argument is unset");
        return nullptr;
    }
    if (!IsArray(v) || v->arr == nullptr) return nullptr;
    int32_t i, j;
    Array_SplitIndex(a, &i, &j);
    const ValueArray* array = v->arr;
    if (i < 0 || j < 0 || i >= array->rowCount || j >= array->rows[i].length) return nullptr;
    return &array->rows[i].cells[j];
}

TaggedValue* Array_ElementForWrite(TaggedValue* v, int32_t a) {
    int32_t i, j;
    Array_SplitIndex(a, &i, &j);
    if (!IsArray(v) || v->arr == nullptr) {
        // Also reached by an array value without a payload. The old content is released before the
        // payload is cleared, since clearing first would lose the reference.
        Value_Release(v);
        v->i64 = 0;
        v->flags = 0;
        v->kind = VALUE_ARRAY;
        v->arr = ValueArray_Create(v);
    } else {
        MakeWritable(v);
    }
    if (v->arr == nullptr) return nullptr;
    return GrowToCell(v->arr, i, j);
}

bool Variable_ReadElement(TaggedValue* out, TaggedValue* variable, int32_t a) {
    if (IsArray(variable) && a != ARRAY_INDEX_NONE) {
        int32_t i, j;
        Array_SplitIndex(a, &i, &j);
        ValueArray* array = variable->arr;
        if (array != nullptr) {
            // Naming the owner on a read lets this variable write in place later, even if other
            // holders share the array by then.
            if (array->owner == nullptr) array->owner = variable;
            if (i >= 0 && j >= 0 && i < array->rowCount && j < array->rows[i].length) {
                Value_Assign(out, &array->rows[i].cells[j]);
                return true;
            }
        }
        // array may be null here, which the record shows as 0 rows and row length -1.
        RecordIndexError(array, i, j);
        Value_InitReal(out, 0.0);
        return false;
    }
    if (IsArray(variable)) {
        // The owner is settled before Value_Assign makes out another holder of the same array.
        if (variable->arr != nullptr && variable->arr->owner == nullptr) variable->arr->owner = variable;
    } else if (a != ARRAY_INDEX_NONE) {
        // When raising returns, the read carries on: the index is ignored and out gets the whole
        // value.
        Error_Raise("trying to index a variable which is not an array");
    }
    Value_Assign(out, variable);
    return true;
}

void Variable_WriteElement(TaggedValue* variable, const TaggedValue* source, int32_t a) {
    if (a == ARRAY_INDEX_NONE) {
        if (IsArray(variable) && IsArray(source) && source->arr != nullptr && source->arr->owner == nullptr)
            source->arr->owner = source;
        Value_Assign(variable, source);
        return;
    }
    if (!IsArray(variable)) {
        Value_Release(variable);
        variable->arr = nullptr;
        variable->kind = VALUE_ARRAY;
    }
    if (variable->arr == nullptr) {
        variable->arr = ValueArray_Create(variable);
    } else {
        MakeWritable(variable);
        // MakeWritable leaves a sole holder's array alone even when it has no owner, so the owner
        // is filled in here.
        if (variable->arr != nullptr && variable->arr->owner == nullptr) variable->arr->owner = variable;
    }
    if (variable->arr == nullptr) return;
    Array_SetElement(variable, source, a);
}

void Array_SetElement(TaggedValue* arrayValue, const TaggedValue* source, int32_t a) {
    ValueArray* array = arrayValue->arr;
    int32_t i, j;
    Array_SplitIndex(a, &i, &j);
    if (array == nullptr) {
        RecordIndexError(nullptr, i, j);
        return;
    }
    // The source may be a cell of this very array, which growing moves: its reference is taken first.
    TaggedValue taken;
    Value_Copy(&taken, source);
    TaggedValue* cell = GrowToCell(array, i, j);
    // A null cell means a negative index or a failed allocation, and only the first is recorded.
    // The reference in taken must be given back in both cases.
    if (cell == nullptr) {
        Value_Release(&taken);
        if (i < 0 || j < 0) RecordIndexError(array, i, j);
        return;
    }
    // Releasing the old content only now keeps a cell stored onto itself alive: its string goes
    // from one reference to two and back to one. The assignment below then moves taken's reference
    // into the cell without counting it again.
    Value_Release(cell);
    *cell = taken;
}
