/*
 * Tests for the copy-on-write arrays, covering who may write in place, how packed indexes grow
 * rows and cells, and what each kind of failed access reports. Most cases start from an undefined
 * variable and let the first write create its array, then inspect the payload directly for
 * sharing, lengths and reference counts. The error record is global, so tests that read it reset
 * it just before the access they check.
 */
#include "core/value_array.h"

#include <gtest/gtest.h>

#include "core/testing/raised_errors.h"
#include "core/testing/test_values.h"

namespace value_array_test {

using namespace test_values;

// Takes the same path as a variable assignment, so the sharing and ownership rules apply to each
// write made with it.
void WriteReal(TaggedValue* variable, int32_t a, double x) {
    Held value(Real(x));
    Variable_WriteElement(variable, &value.v, a);
}

// For cells that exist: a failed read would yield 0.0 and also fail the expectation here.
double ReadReal(TaggedValue* variable, int32_t a) {
    TaggedValue out;
    Value_InitUndefined(&out);
    EXPECT_TRUE(Variable_ReadElement(&out, variable, a));
    Held held(out);
    return held.v.real;
}

TEST(ValueArray, OwnerWritesInPlaceOtherHoldersCopy) {
    // a makes its array (a is the owner), then b = a.
    Held a(Undefined());
    WriteReal(&a.v, 0, 1.0);
    Held b(Undefined());
    // With ARRAY_INDEX_NONE the whole value is assigned, so b becomes a second holder while a
    // stays the owner.
    Variable_WriteElement(&b.v, &a.v, ARRAY_INDEX_NONE);
    ASSERT_EQ(a.v.arr, b.v.arr);

    // Writing b[0] gives b a private copy; a is unchanged.
    WriteReal(&b.v, 0, 2.0);
    EXPECT_NE(a.v.arr, b.v.arr);
    EXPECT_EQ(ReadReal(&a.v, 0), 1.0);
    EXPECT_EQ(ReadReal(&b.v, 0), 2.0);
    // The copy took b's reference away from the old array, leaving a as its only holder.
    EXPECT_EQ(a.v.arr->refCount, 1);

    // With b sharing again, writing a[0] (the owner) changes the shared array, which b sees.
    Variable_WriteElement(&b.v, &a.v, ARRAY_INDEX_NONE);
    WriteReal(&a.v, 0, 3.0);
    EXPECT_EQ(a.v.arr, b.v.arr);
    EXPECT_EQ(ReadReal(&b.v, 0), 3.0);
}

TEST(ValueArray, CompiledCodeWritesThroughCellAddressesWithTheSameRule) {
    Held a(Undefined());
    Value_InitReal(Array_ElementForWrite(&a.v, 0), 1.0);
    Held b(Undefined());
    Value_Assign(&b.v, &a.v);
    // The copy is made before the cell address is returned, so writing through that address
    // reaches only b's array.
    Value_InitReal(Array_ElementForWrite(&b.v, 0), 2.0);
    EXPECT_EQ(Array_ElementAddress(&a.v, 0)->real, 1.0);
    EXPECT_EQ(Array_ElementAddress(&b.v, 0)->real, 2.0);
}

TEST(ValueArray, CopyOnWriteSharesNestedValues) {
    Held a(Undefined());
    Value_SetString(Array_ElementForWrite(&a.v, 0), "shared");
    Held b(Undefined());
    Value_Assign(&b.v, &a.v);
    // Writing index 1, not 0, leaves the copied string in place for the comparison below.
    Value_InitReal(Array_ElementForWrite(&b.v, 1), 0.0);
    ASSERT_NE(a.v.arr, b.v.arr);
    EXPECT_EQ(a.v.arr->rows[0].cells[0].str, b.v.arr->rows[0].cells[0].str);
    // One reference for each of the two arrays' cells: the copy shares the string and doesn't
    // duplicate its text.
    EXPECT_EQ(a.v.arr->rows[0].cells[0].str->refCount, 2);
}

TEST(ValueArray, GrowthAndPackedIndexes) {
    Held v(Undefined());
    // [0][5] of a fresh variable: one row of six cells, the unwritten ones real 0.
    ASSERT_NE(Array_ElementForWrite(&v.v, 5), nullptr);
    ASSERT_EQ(v.v.kind, VALUE_ARRAY);
    EXPECT_EQ(v.v.arr->rowCount, 1);
    EXPECT_EQ(v.v.arr->rows[0].length, 6);
    for (int32_t j = 0; j < 5; ++j) {
        // Growing only clears memory to zero bytes, so this holds because a zeroed value has the
        // real kind.
        EXPECT_EQ(v.v.arr->rows[0].cells[j].kind, VALUE_REAL);
        EXPECT_EQ(v.v.arr->rows[0].cells[j].real, 0.0);
    }
    // [3][0] gives four rows; rows 1 and 2 stay empty and reading [2][0] fails with the row length 0.
    ASSERT_NE(Array_ElementForWrite(&v.v, 3 * ARRAY_INDEX_STRIDE), nullptr);
    EXPECT_EQ(v.v.arr->rowCount, 4);
    EXPECT_EQ(v.v.arr->rows[2].length, 0);
    TaggedValue out;
    Value_InitUndefined(&out);
    ArrayIndexError = {};
    EXPECT_FALSE(Variable_ReadElement(&out, &v.v, 2 * ARRAY_INDEX_STRIDE));
    EXPECT_EQ(out.kind, VALUE_REAL);
    EXPECT_TRUE(ArrayIndexError.failed);
    EXPECT_EQ(ArrayIndexError.i, 2);
    EXPECT_EQ(ArrayIndexError.j, 0);
    EXPECT_EQ(ArrayIndexError.rowCount, 4);
    // Row 2 exists without cells, hence 0; a missing row would give -1.
    EXPECT_EQ(ArrayIndexError.rowLength, 0);
    // 32000 addresses [1][0].
    Value_InitReal(Array_ElementForWrite(&v.v, ARRAY_INDEX_STRIDE), 9.0);
    EXPECT_EQ(v.v.arr->rows[1].cells[0].real, 9.0);
}

TEST(ValueArray, NegativeIndexWritesNothing) {
    // -1 is [0][-1]: row 0 comes into being, but no cell.
    Held v(Undefined());
    EXPECT_EQ(Array_ElementForWrite(&v.v, -1), nullptr);
    ASSERT_EQ(v.v.arr->rowCount, 1);
    EXPECT_EQ(v.v.arr->rows[0].length, 0);
    // The call above records nothing, since only the variable path does; the reset makes sure the
    // values checked below come from the next write.
    ArrayIndexError = {};
    WriteReal(&v.v, -1, 5.0);
    EXPECT_EQ(v.v.arr->rows[0].length, 0);
    EXPECT_TRUE(ArrayIndexError.failed);
    EXPECT_EQ(ArrayIndexError.i, 0);
    EXPECT_EQ(ArrayIndexError.j, -1);
    EXPECT_EQ(ArrayIndexError.rowLength, 0);
    // -32000 is [-1][0]: nothing grows.
    Held w(Undefined());
    // i is negative here, so the row table is not touched, though w has already become an array
    // with no rows.
    EXPECT_EQ(Array_ElementForWrite(&w.v, -ARRAY_INDEX_STRIDE), nullptr);
    EXPECT_EQ(w.v.arr->rowCount, 0);
}

TEST(ValueArray, WritingACellFromAnotherCellOfTheSameRow) {
    Held v(Undefined());
    Value_SetString(Array_ElementForWrite(&v.v, 0), "first");
    // The row grows (and moves) while the source cell is being read.
    Variable_WriteElement(&v.v, &v.v.arr->rows[0].cells[0], 40);
    EXPECT_EQ(Text(&v.v.arr->rows[0].cells[40]), "first");
    // Storing a cell onto itself must not free its string between the release and the store.
    Variable_WriteElement(&v.v, &v.v.arr->rows[0].cells[0], 0);
    EXPECT_EQ(Text(&v.v.arr->rows[0].cells[0]), "first");
    // Cells 0 and 40 hold one reference each; 3 here would mean that the self-assignment leaked
    // one.
    EXPECT_EQ(v.v.arr->rows[0].cells[0].str->refCount, 2);
}

TEST(ValueArray, ReadErrors) {
    struct Case {
        const char* what;
        TaggedValue value;
        int32_t index;
        bool found;  // a cell address, or the value itself
        const char* error;
    };
    // Stays in scope for the whole test, so the array that the cases below refer to remains alive.
    Held row(Row({1, 2, 3}));
    const Case cases[] = {
        {"number", Real(4), 0, true, "trying to index variable that is not an array"},
        {"first index", row.v, ARRAY_INDEX_STRIDE, false, "first index out of bounds request 1 maximum size is 1"},
        {"second index", row.v, 3, false, "second index out of bounds request 0,3 maximum size is 3"},
        {"negative", row.v, -1, false, "second index out of bounds request 0,-1 maximum size is 3"},
        {"in range", row.v, 2, true, ""},
    };
    // Each case is copied because the call takes a pointer to a value it may change, while the
    // table is const.
    for (Case c : cases) {
        RaisedErrors errors;
        TaggedValue* cell = Value_ArrayElement2D(&c.value, c.index);
        // For the number case the pointer is the value itself, so it is not null although an error
        // was raised.
        EXPECT_EQ(cell != nullptr, c.found) << c.what;
        EXPECT_EQ(errors.Last(), c.error) << c.what;
    }
}

TEST(ValueArray, ReadingAnIndexOfANonArrayYieldsTheValue) {
    RaisedErrors errors;
    Held number(Real(4));
    TaggedValue out;
    Value_InitUndefined(&out);
    // The read counts as successful even though it raised an error, because out did receive a
    // value.
    EXPECT_TRUE(Variable_ReadElement(&out, &number.v, 3));
    EXPECT_EQ(errors.Last(), "trying to index a variable which is not an array");
    EXPECT_EQ(out.real, 4.0);
}

TEST(ValueArray, ElementAddressRaisesOnlyForUnset) {
    RaisedErrors errors;
    TaggedValue unset;
    Value_InitUnset(&unset);
    EXPECT_EQ(Array_ElementAddress(&unset, 0), nullptr);
    EXPECT_EQ(errors.Last(), "ARRAY argument is unset");
    Held number(Real(1));
    Held row(Row({1}));
    EXPECT_EQ(Array_ElementAddress(&number.v, 0), nullptr);
    EXPECT_EQ(Array_ElementAddress(&row.v, 1), nullptr);
    EXPECT_NE(Array_ElementAddress(&row.v, 0), nullptr);
    // Only the unset value raised; the plain number and the index past the row's end returned null
    // silently.
    EXPECT_EQ(errors.All().size(), 1u);
}

}  // namespace value_array_test
