/*
 * Replaces a built-in's result with a one-row array. NewArrayRow releases the old value and makes
 * a row of zeros in its final size; the two public functions then overwrite its cells in place, in
 * order.
 */
#include "core/array_results.h"

#include "core/memory_manager.h"
#include "core/shared_string.h"
#include "core/value_array.h"

namespace {

// The result as a new array with one row of count cells, every cell the real 0.
void NewArrayRow(TaggedValue& result, size_t count) {
    Value_Release(&result);
    result.arr = ValueArray_Create(&result);
    result.flags = 0;
    result.kind = VALUE_ARRAY;
    // With no cells there is no last index to store at (count - 1 would be -1), so the empty row
    // is made by hand.
    if (count == 0) {
        result.arr->rows = static_cast<ValueArrayRow*>(MemRealloc(nullptr, sizeof(ValueArrayRow)));
        result.arr->rows[0] = ValueArrayRow{0, nullptr};
        result.arr->rowCount = 1;
        return;
    }
    TaggedValue zero;
    Value_InitReal(&zero, 0);
    // Storing the last cell sizes the row in one step and zero-fills the cells before it.
    Array_SetElement(&result, &zero, static_cast<int32_t>(count) - 1);
}

}  // namespace

void ReturnRealArray(TaggedValue& result, std::span<const double> values) {
    NewArrayRow(result, values.size());
    for (size_t k = 0; k < values.size(); ++k) Value_InitReal(&result.arr->rows[0].cells[k], values[k]);
}

void ReturnMixedArray(TaggedValue& result, std::span<const MixedElement> elements) {
    NewArrayRow(result, elements.size());
    for (size_t k = 0; k < elements.size(); ++k) {
        TaggedValue& cell = result.arr->rows[0].cells[k];
        if (elements[k].text != nullptr) {
            Value_SetString(&cell, elements[k].text);
        } else {
            Value_InitReal(&cell, elements[k].real);
        }
    }
}
