// The array built-ins. They change the array that argument 0 refers to in place, for every holder of it: the
// argument is a raw copy of the caller's value, so no copy-on-write step applies.
#include "core/array_builtins.h"

#include <algorithm>
#include <array>

#include "core/builtin_group.h"
#include "core/runtime_error.h"
#include "core/value_array.h"
#include "core/value_conversion.h"

namespace {

bool HoldsArray(const TaggedValue& v) { return v.kind == VALUE_ARRAY && v.arr != nullptr; }

int32_t PackIndex(int32_t i, int32_t j) {
    return static_cast<int32_t>(static_cast<uint32_t>(i) * ARRAY_INDEX_STRIDE + static_cast<uint32_t>(j));
}

// The out-of-range text of a built-in, with the four numbers of the failed access.
void RaiseIndexError(const char* prefix) {
    Error_Raise("%s Index [%d,%d] out of range [%d,%d]", prefix, ArrayIndexError.i, ArrayIndexError.j,
                ArrayIndexError.rowCount, ArrayIndexError.rowLength);
}

// The count and kind checks of the get and set forms; false (after the error) when either fails.
bool CheckCall(int argc, int expected, TaggedValue* args, const char* countText, const char* kindText) {
    if (argc != expected) {
        Error_Raise("%s", countText);
        return false;
    }
    if (!HoldsArray(args[0])) {
        Error_Raise("%s", kindText);
        return false;
    }
    return true;
}

void Read(TaggedValue& result, TaggedValue* array, int32_t index, const char* errorPrefix) {
    ArrayIndexError.failed = false;
    Variable_ReadElement(&result, array, index);
    if (ArrayIndexError.failed) RaiseIndexError(errorPrefix);
}

// False when the index was refused (after the error).
bool Write(TaggedValue* array, const TaggedValue* value, int32_t index, const char* errorPrefix) {
    ArrayIndexError.failed = false;
    Array_SetElement(array, value, index);
    if (!ArrayIndexError.failed) return true;
    RaiseIndexError(errorPrefix);
    return false;
}

// Reads the old element, then stores the new one; an index the read refuses stores nothing.
void ReadThenWrite(TaggedValue& result, TaggedValue* array, const TaggedValue* value, int32_t index,
                   const char* errorPrefix) {
    ArrayIndexError.failed = false;
    Variable_ReadElement(&result, array, index);
    if (ArrayIndexError.failed) {
        RaiseIndexError(errorPrefix);
        return;
    }
    if (HoldsArray(*array)) Write(array, value, index, errorPrefix);
}

void array_length_1d(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const bool hasRow = HoldsArray(args[0]) && args[0].arr->rowCount > 0;
    Value_InitReal(&result, hasRow ? args[0].arr->rows[0].length : 0);
}

void array_height_2d(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, argc == 1 && HoldsArray(args[0]) ? args[0].arr->rowCount : 0);
}

void array_length_2d(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const int32_t n = QBGI32(args, 1);
    const bool hasRow = HoldsArray(args[0]) && n >= 0 && n < args[0].arr->rowCount;
    Value_InitReal(&result, hasRow ? args[0].arr->rows[n].length : 0);
}

void array_get(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    if (!CheckCall(argc, 2, args, "array_get :: takes 2 arguments", "array_get :: argument 0 is not an array")) return;
    Read(result, &args[0], QBGI32(args, 1), "array_get ::");
}

void array_set(TaggedValue&, CInstance*, CInstance*, int argc, TaggedValue* args) {
    if (!CheckCall(argc, 3, args, "array_set :: takes 3 arguments", "array_set :: argument 0 is not an array")) return;
    Write(&args[0], &args[2], QBGI32(args, 1), "array_set :: variable");
}

void array_set_pre(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    if (!CheckCall(argc, 3, args, "array_set :: takes 3 arguments", "array_set :: argument 0 is not an array")) return;
    if (Write(&args[0], &args[2], QBGI32(args, 1), "array_set_pre :: variable")) Value_Assign(&result, &args[2]);
}

// No count or kind check of its own: the element read reports a value that is not an array.
void array_set_post(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    ReadThenWrite(result, &args[0], &args[2], QBGI32(args, 1), "array_set_post :: variable");
}

void array_get_2D(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    if (!CheckCall(argc, 3, args, "array_get_2D :: takes 3 arguments", "array_get_2D :: argument 0 is not an array"))
        return;
    const int32_t i = QBGI32(args, 1);
    Read(result, &args[0], PackIndex(i, QBGI32(args, 2)), "array_get_2d :: variable");
}

void array_set_2D(TaggedValue&, CInstance*, CInstance*, int argc, TaggedValue* args) {
    if (!CheckCall(argc, 4, args, "array_set_2d :: takes 4 arguments", "array_set_2d :: argument 0 is not an array"))
        return;
    const int32_t i = QBGI32(args, 1);
    Write(&args[0], &args[3], PackIndex(i, QBGI32(args, 2)), "array_set_2d :: variable");
}

void array_set_2D_pre(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    if (!CheckCall(argc, 4, args, "array_set_2d :: takes 4 arguments", "array_set_2d :: argument 0 is not an array"))
        return;
    const int32_t i = QBGI32(args, 1);
    if (Write(&args[0], &args[3], PackIndex(i, QBGI32(args, 2)), "array_set_2d_pre :: variable"))
        Value_Assign(&result, &args[3]);
}

void array_set_2D_post(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    if (!CheckCall(argc, 4, args, "array_set_2d :: takes 4 arguments", "array_set_2d :: argument 0 is not an array"))
        return;
    const int32_t i = QBGI32(args, 1);
    ReadThenWrite(result, &args[0], &args[3], PackIndex(i, QBGI32(args, 2)), "array_set_2d_post :: variable");
}

bool ArraysEqual(const ValueArray* a, const ValueArray* b) {
    if (a->rowCount != b->rowCount) return false;
    for (int32_t i = 0; i < a->rowCount; ++i) {
        const ValueArrayRow& ra = a->rows[i];
        const ValueArrayRow& rb = b->rows[i];
        if (ra.length != rb.length) return false;
        for (int32_t j = 0; j < ra.length; ++j) {
            if (Value_Compare(&rb.cells[j], &ra.cells[j], Value_Epsilon, false) != 0) return false;
        }
    }
    return true;
}

void array_equals(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitBool(&result, false);
    if (argc != 2) {
        Error_Raise("array_equals :: takes 2 arguments");
        return;
    }
    if (!HoldsArray(args[0])) {
        Error_Raise("array_equals :: argument 0 is not an array");
        return;
    }
    if (!HoldsArray(args[1])) {
        Error_Raise("array_equals :: argument 1 is not an array");
        return;
    }
    Value_InitBool(&result, ArraysEqual(args[0].arr, args[1].arr));
}

// Without a size (no arguments at all) the array stays empty.
void array_create(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_Release(&result);
    result.arr = ValueArray_Create(&result);
    result.flags = 0;
    result.kind = VALUE_ARRAY;
    const int32_t n = argc >= 1 ? QBGI32(args, 0) : 0;
    if (n <= 0) return;
    if (argc >= 2) {
        // Filling makes every cell: a count whose cells would pass the largest block a text may take is refused
        // before any is made, instead of running the process out of memory.
        const uint64_t bytes = static_cast<uint64_t>(n) * sizeof(TaggedValue);
        if (bytes > INT32_MAX) {
            Error_Raise("Memory allocation failed: Attempting to allocate %llu bytes",
                        static_cast<unsigned long long>(bytes));
            return;
        }
        // The last element first, so the row is sized once.
        for (int32_t k = n - 1; k >= 0; --k) Array_SetElement(&result, &args[1], k);
    } else {
        TaggedValue zero;
        Value_InitReal(&zero, 0.0);
        Array_SetElement(&result, &zero, n - 1);
    }
}

// The array-literal operator of compiled scripts: a new array whose element k is a copy of argument k. The last
// element goes in first, so the row is sized once.
void NewKZLArray(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_Release(&result);
    result.arr = ValueArray_Create(&result);
    result.flags = 0;
    result.kind = VALUE_ARRAY;
    for (int32_t k = argc - 1; k >= 0; --k) Array_SetElement(&result, &args[k], k);
}

// The highest packed index at or below a (0 or more) that names a cell of the array, or -1 when none does.
int64_t LastCellAtOrBelow(const ValueArray* array, int32_t a) {
    int32_t i, j;
    Array_SplitIndex(a, &i, &j);
    if (i >= array->rowCount) {
        i = array->rowCount - 1;
        j = ARRAY_INDEX_STRIDE - 1;
    }
    for (; i >= 0; --i, j = ARRAY_INDEX_STRIDE - 1) {
        const int32_t last = std::min(j, array->rows[i].length - 1);
        if (last >= 0) return int64_t{i} * ARRAY_INDEX_STRIDE + last;
    }
    return -1;
}

// Backwards, element by element: the destination row is grown once, and a range copied within one array onto a
// later position arrives intact. Only the indices whose source cell exists are visited, each looked up after the
// store before it (which, within one array, may have made it): the same as trying every index of the count, at the
// cost of the source's cells.
void array_copy(TaggedValue&, CInstance*, CInstance*, int argc, TaggedValue* args) {
    if (argc != 5) {
        Error_Raise("array_copy :: takes 5 arguments");
        return;
    }
    if (!HoldsArray(args[0])) {
        Error_Raise("array_copy :: argument 0 is not an array");
        return;
    }
    if (!HoldsArray(args[2])) {
        Error_Raise("array_copy :: argument 2 is not an array");
        return;
    }
    const int64_t destIndex = QBGI32(args, 1);
    const int64_t srcIndex = QBGI32(args, 3);
    const int32_t length = QBGI32(args, 4);
    // Neither packed index may pass the 32-bit range.
    int64_t k = std::min({int64_t{length} - 1, INT32_MAX - srcIndex, INT32_MAX - destIndex});
    while (k >= 0 && srcIndex + k >= 0) {
        const int64_t from = LastCellAtOrBelow(args[2].arr, static_cast<int32_t>(srcIndex + k));
        if (from < 0 || from < srcIndex) return;
        k = from - srcIndex;
        const TaggedValue* cell = Array_ElementAddress(&args[2], static_cast<int32_t>(from));
        Array_SetElement(&args[0], cell, static_cast<int32_t>(destIndex + k));
        --k;
    }
}

constexpr std::array kArrayBuiltins = {
    BuiltinSpec{"array_length_1d", array_length_1d, 1},
    BuiltinSpec{"array_height_2d", array_height_2d, 1},
    BuiltinSpec{"array_length_2d", array_length_2d, 2},
    BuiltinSpec{"array_get", array_get, 2},
    BuiltinSpec{"array_set", array_set, 3},
    BuiltinSpec{"array_set_pre", array_set_pre, 3},
    BuiltinSpec{"array_set_post", array_set_post, 3},
    BuiltinSpec{"array_get_2D", array_get_2D, 3},
    BuiltinSpec{"array_set_2D", array_set_2D, 4},
    BuiltinSpec{"array_set_2D_pre", array_set_2D_pre, 4},
    BuiltinSpec{"array_set_2D_post", array_set_2D_post, 4},
    BuiltinSpec{"array_equals", array_equals, 2},
    BuiltinSpec{"array_create", array_create, -1},
    BuiltinSpec{"array_copy", array_copy, 5},
};

constexpr std::array kArrayLiteralBuiltins = {
    BuiltinSpec{"@@NewKZLArray@@", NewKZLArray, -1},
};

}  // namespace

std::span<const BuiltinSpec> ArrayBuiltins() { return kArrayBuiltins; }
std::span<const BuiltinSpec> ArrayLiteralBuiltins() { return kArrayLiteralBuiltins; }

void Array_GetChecked(TaggedValue* result, TaggedValue* arrayValue, int32_t index) {
    Value_Release(result);
    Value_InitUndefined(result);
    if (HoldsArray(*arrayValue)) Read(*result, arrayValue, index, "array_get ::");
}

void Array_SetChecked(TaggedValue* arrayValue, const TaggedValue* value, int32_t index) {
    if (!HoldsArray(*arrayValue)) {
        Error_Raise("array_set :: argument 0 is not an array");
        return;
    }
    Write(arrayValue, value, index, "array_set :: variable");
}
