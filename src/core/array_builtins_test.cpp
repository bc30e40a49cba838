/*
 * Calls the array built-ins by name, and the two direct accessors of compiled code, and checks
 * their results, the stored rows and the exact error texts. A packed index is row * 32000 +
 * column, so indices from 32000 up reach later rows. An array is shared by reference: a built-in
 * that receives the test's value changes the array the test holds, so many checks read the test's
 * own Row after the call. Where errors matter, a RaisedErrors object made before the calls
 * collects them for comparison.
 */
#include "core/array_builtins.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/testing/builtin_calls.h"
#include "core/testing/raised_errors.h"
#include "core/testing/test_values.h"
#include "core/testing/wait_until.h"
#include "core/value_conversion.h"

namespace tv = test_values;

namespace array_builtins_test {

using namespace core_testing;

// A one-row array of reals held by the test, released at the end of the scope.
struct Row {
    TaggedValue v;
    explicit Row(std::initializer_list<double> cells) : v(tv::Row(cells)) {}
    // Copying is off because the destructor releases v: a member-wise copy would release the same
    // reference a second time.
    Row(const Row&) = delete;
    Row& operator=(const Row&) = delete;
    ~Row() { Value_Release(&v); }
    // With one argument, i is a column of row 0; with two, i is the row and j the column. A
    // missing cell or one that is not a real gives -999, a value these tests never store, so the
    // comparison fails instead of reading through null.
    double At(int32_t i, int32_t j = -1) const {
        const TaggedValue* cell = j < 0 ? Cell(v, 0, i) : Cell(v, i, j);
        return cell != nullptr && cell->kind == VALUE_REAL ? cell->real : -999.0;
    }
};

TEST(ArrayBuiltins, LengthsAndHeight) {
    Row a({1, 2, 3});
    EXPECT_EQ(Real("array_length_1d", {a.v}), 3.0);
    EXPECT_EQ(Real("array_height_2d", {a.v}), 1.0);
    EXPECT_EQ(Real("array_length_2d", {a.v, 0}), 3.0);
    EXPECT_EQ(Real("array_length_2d", {a.v, 1}), 0.0);   // no such row: 0 without an error
    EXPECT_EQ(Real("array_length_2d", {a.v, -1}), 0.0);
    EXPECT_EQ(Real("array_length_1d", {5.0}), 0.0);
    EXPECT_EQ(Real("array_height_2d", {a.v, 1}), 0.0);   // a wrong count answers 0

    // An array whose only row was never made.
    Result empty = Call("array_create", {0});
    // Count 0 leaves the array without any row, so the height is 0 too, unlike an array that has a
    // row.
    EXPECT_EQ(Real("array_length_1d", {empty.v}), 0.0);
    EXPECT_EQ(Real("array_height_2d", {empty.v}), 0.0);
}

TEST(ArrayBuiltins, GetAndSetByPackedIndex) {
    Row a({10, 20});
    // 40000 = 1 * 32000 + 8000. The store creates row 1 and sizes it to 8001 cells, just enough
    // for column 8000.
    Call("array_set", {a.v, 40000, 7.0});  // row 1, column 8000
    ASSERT_EQ(a.v.arr->rowCount, 2);
    EXPECT_EQ(a.v.arr->rows[1].length, 8001);
    EXPECT_EQ(a.At(1, 8000), 7.0);
    EXPECT_EQ(a.At(1, 7999), 0.0);  // zero-filled
    EXPECT_EQ(Real("array_get", {a.v, 40000}), 7.0);
    EXPECT_EQ(Real("array_get_2D", {a.v, 1, 8000}), 7.0);

    Call("array_set_2D", {a.v, 0, 1, 21.0});
    EXPECT_EQ(a.At(1), 21.0);

    // The pre forms answer the value just stored, the post forms the one it replaced. The steps
    // build on each other: the 21 written above is what array_set_post returns, and the 8 of
    // array_set_2D_pre is what array_set_2D_post returns.
    Result pre = Call("array_set_pre", {a.v, 0, "new"});
    EXPECT_STREQ(Value_GetStringText(&pre.v), "new");
    Result post = Call("array_set_post", {a.v, 1, 5.0});
    EXPECT_EQ(post.v.real, 21.0);  // the previous element
    EXPECT_EQ(a.At(1), 5.0);
    Result pre2 = Call("array_set_2D_pre", {a.v, 1, 0, 8.0});
    EXPECT_EQ(pre2.v.real, 8.0);
    Result post2 = Call("array_set_2D_post", {a.v, 1, 0, 9.0});
    EXPECT_EQ(post2.v.real, 8.0);
    EXPECT_EQ(a.At(1, 0), 9.0);
}

TEST(ArrayBuiltins, WritesAreSeenByEveryHolder) {
    Row a({1, 2});
    TaggedValue b;
    // Value_Copy makes b a second holder of the same array, not a duplicate of its cells, so the
    // store through b shows in a. The extra reference has to be released separately.
    Value_Copy(&b, &a.v);
    Call("array_set", {b, 0, 100.0});
    EXPECT_EQ(a.At(0), 100.0);
    Value_Release(&b);
}

TEST(ArrayBuiltins, AFilledArrayBeyondTheLargestBlockIsRefusedBeforeAnyCellIsMade) {
    RaisedErrors errors;
    // 2^27 cells and the largest int32_t. With a fill value every cell would have to exist, so the
    // call raises the allocation error and leaves an array of length 0.
    for (const double n : {134217728.0, 2147483647.0}) {
        Result huge = Call("array_create", {n, 7.0});
        EXPECT_NE(errors.Last().find("Memory allocation failed"), std::string::npos) << n;
        EXPECT_EQ(Real("array_length_1d", {huge.v}), 0.0);
    }
    // Unfilled, only the last cell's row is made: no refusal.
    const size_t raised = errors.All().size();
    Result sparse = Call("array_create", {2147483647.0});
    EXPECT_EQ(errors.All().size(), raised);
    // The last index, 2147483646, is row 67108 (67108 * 32000 = 2147456000), column 27646, which
    // makes 67109 rows.
    EXPECT_EQ(Real("array_height_2d", {sparse.v}), 67109.0);
}

TEST(ArrayBuiltins, ArgumentErrors) {
    RaisedErrors errors;
    Row a({1, 2, 3});
    // The range in an index message is the row count, then the length of the addressed row, or -1
    // when that row does not exist. Packed index 32000 on a one-row array is row 1, column 0,
    // hence "Index [1,0] out of range [1,-1]"; packed -1 is reported as [0,-1]. Texts are compared
    // whole, so the function name a message carries, its letter case included, is part of what is
    // checked.
    const struct {
        const char* name;
        std::vector<Arg> args;
        const char* message;
    } cases[] = {
        {"array_get", {a.v}, "array_get :: takes 2 arguments"},
        {"array_get", {1.0, 0}, "array_get :: argument 0 is not an array"},
        {"array_get", {a.v, 5}, "array_get :: Index [0,5] out of range [1,3]"},
        {"array_get", {a.v, 32000}, "array_get :: Index [1,0] out of range [1,-1]"},
        {"array_set", {a.v, 0}, "array_set :: takes 3 arguments"},
        {"array_set", {"x", 0, 1}, "array_set :: argument 0 is not an array"},
        {"array_set", {a.v, -1, 1}, "array_set :: variable Index [0,-1] out of range [1,3]"},
        {"array_set_pre", {a.v, 0}, "array_set :: takes 3 arguments"},
        {"array_set_pre", {a.v, -1, 1}, "array_set_pre :: variable Index [0,-1] out of range [1,3]"},
        {"array_set_post", {2.0, 0, 1}, "trying to index a variable which is not an array"},
        {"array_set_post", {a.v, 7, 1}, "array_set_post :: variable Index [0,7] out of range [1,3]"},
        {"array_get_2D", {a.v, 0}, "array_get_2D :: takes 3 arguments"},
        {"array_get_2D", {1.0, 0, 0}, "array_get_2D :: argument 0 is not an array"},
        {"array_get_2D", {a.v, 2, 0}, "array_get_2d :: variable Index [2,0] out of range [1,-1]"},
        {"array_set_2D", {a.v, 0, 0}, "array_set_2d :: takes 4 arguments"},
        {"array_set_2D", {1.0, 0, 0, 0}, "array_set_2d :: argument 0 is not an array"},
        {"array_set_2D", {a.v, 0, -1, 0}, "array_set_2d :: variable Index [0,-1] out of range [1,3]"},
        {"array_set_2D_pre", {a.v, 0, -1, 0}, "array_set_2d_pre :: variable Index [0,-1] out of range [1,3]"},
        {"array_set_2D_post", {a.v, 3, 0, 0}, "array_set_2d_post :: variable Index [3,0] out of range [1,-1]"},
        {"array_equals", {a.v}, "array_equals :: takes 2 arguments"},
        {"array_equals", {1.0, a.v}, "array_equals :: argument 0 is not an array"},
        {"array_equals", {a.v, 1.0}, "array_equals :: argument 1 is not an array"},
        {"array_copy", {a.v, 0, a.v, 0}, "array_copy :: takes 5 arguments"},
        {"array_copy", {1.0, 0, a.v, 0, 1}, "array_copy :: argument 0 is not an array"},
        {"array_copy", {a.v, 0, 1.0, 0, 1}, "array_copy :: argument 2 is not an array"},
    };
    for (const auto& c : cases) {
        // The pointers refer to the values inside c.args, which outlive the call. The const_cast
        // is there because CallValues takes pointers to non-const values.
        std::vector<TaggedValue*> pointers;
        for (const Arg& arg : c.args) pointers.push_back(const_cast<TaggedValue*>(&arg.v));
        const size_t before = errors.All().size();
        CallValues(c.name, pointers);
        // Exactly one error per call: with none, Last() would still show the previous case's
        // message. The assertion therefore stops the test before that comparison.
        ASSERT_EQ(errors.All().size(), before + 1) << c.name << ": " << c.message;
        EXPECT_EQ(errors.Last(), c.message) << c.name;
    }
    // Nothing was stored by the refused calls.
    EXPECT_EQ(a.v.arr->rowCount, 1);
    EXPECT_EQ(a.v.arr->rows[0].length, 3);
    EXPECT_EQ(a.At(0), 1.0);
}

TEST(ArrayBuiltins, EqualsComparesRowsWithinTheEpsilon) {
    Row a({1, 2, 3});
    // The third cell is off by 0.000001, which the comparison tolerates, while the difference of 1
    // in the next row is not tolerated.
    Row same({1, 2, 3.000001});
    Row other({1, 2, 4});
    Row shorter({1, 2});
    const auto equals = [](const TaggedValue& x, const TaggedValue& y) {
        Result r = Call("array_equals", {x, y});
        EXPECT_EQ(r.v.kind, VALUE_BOOL);
        return r.v.real == 1.0;
    };
    EXPECT_TRUE(equals(a.v, same.v));
    EXPECT_FALSE(equals(a.v, other.v));
    EXPECT_FALSE(equals(a.v, shorter.v));

    // Row counts differ: row 1 of the taller array is empty.
    Row tall({1, 2, 3});
    // Packed 64000 is row 2, column 0, so the array grows to three rows. Row 0 still equals a's
    // row, which leaves only the additional rows to make the arrays unequal.
    Call("array_set", {tall.v, 64000, 0.0});
    ASSERT_EQ(tall.v.arr->rowCount, 3);
    EXPECT_FALSE(equals(a.v, tall.v));
}

TEST(ArrayBuiltins, CreateSizesAndFills) {
    // Zero, a negative count and no arguments at all each still give an array value, one with no
    // rows, and a fill value given with a negative count changes nothing.
    Result none = Call("array_create", {0});
    EXPECT_EQ(none.v.kind, VALUE_ARRAY);
    EXPECT_EQ(none.v.arr->rowCount, 0);
    Result negative = Call("array_create", {-3, "x"});
    EXPECT_EQ(negative.v.arr->rowCount, 0);
    Result noArguments = Call("array_create", {});
    EXPECT_EQ(noArguments.v.kind, VALUE_ARRAY);
    EXPECT_EQ(noArguments.v.arr->rowCount, 0);

    Result zeros = Call("array_create", {3});
    ASSERT_EQ(zeros.v.arr->rows[0].length, 3);
    for (int32_t j = 0; j < 3; ++j) EXPECT_EQ(Cell(zeros.v, 0, j)->kind, VALUE_REAL);

    Result texts = Call("array_create", {3, "ab"});
    ASSERT_EQ(texts.v.arr->rows[0].length, 3);
    for (int32_t j = 0; j < 3; ++j) EXPECT_STREQ(Value_GetStringText(Cell(texts.v, 0, j)), "ab");
    // The new array records the value it was created into as its owner.
    EXPECT_EQ(texts.v.arr->owner, &texts.v);
}

TEST(ArrayBuiltins, CopyRanges) {
    Row dest({0, 0, 0, 0});
    Row src({1, 2, 3});
    Call("array_copy", {dest.v, 1, src.v, 1, 5});  // the source ends after 2 elements
    EXPECT_EQ(dest.At(0), 0.0);
    EXPECT_EQ(dest.At(1), 2.0);
    EXPECT_EQ(dest.At(2), 3.0);
    EXPECT_EQ(dest.At(3), 0.0);  // left as it was
    EXPECT_EQ(dest.v.arr->rows[0].length, 4);

    // Within one array onto a later position: the range arrives intact.
    Row a({1, 2, 3, 4, 5});
    // Indices 0 to 3 go to 2 to 5, so the row grows from 5 to 6 cells. Copying upwards would read
    // cells already overwritten and give 1, 2, 1, 2, 1, 2.
    Call("array_copy", {a.v, 2, a.v, 0, 4});
    const double expected[] = {1, 2, 1, 2, 3, 4};
    ASSERT_EQ(a.v.arr->rows[0].length, 6);
    for (int32_t j = 0; j < 6; ++j) EXPECT_EQ(a.At(j), expected[j]) << j;
}

// Cells first .. last of an array, all holding value.
struct Fill {
    int32_t first, last;
    double value;
};

// Builds an array from ranges of packed indices, which may lie in different rows. Each range is
// stored from its last index down, because the first store in a row then makes it long enough for
// the rest of the range.
Result ArrayOf(std::initializer_list<Fill> fills) {
    Result array = Call("array_create", {0});
    for (const Fill& f : fills) {
        const TaggedValue value = tv::Real(f.value);
        for (int32_t k = f.last; k >= f.first; --k) Array_SetElement(&array.v, &value, k);  // each row sized once
    }
    return array;
}

TEST(ArrayBuiltins, CopyCostsTheSourcesCellsNotTheCount) {
    // Each copy with the extreme count leaves what the same copy with a count just covering the source leaves. The
    // copy visits a few cells; trying every index of the count instead takes many seconds, far past the patience.
    constexpr double kMost = 2147483647.0, kLeast = -2147483648.0;
    constexpr auto kPatience = std::chrono::seconds(5);
    // The expected cells follow from storing the highest index first. For 1, 2, 3, 4, 5 copied
    // from index 2 to 0, cell 2 takes 5, cell 1 takes 4, then cell 0 takes the 5 just put in cell
    // 2: 5, 4, 5, 4, 5. In the case with a later row, the 9 at 32000 is carried down the same way
    // through every cell to index 0. Source cells that would land below index 0 or above
    // 2147483647 are dropped, and source indices that hold no cell leave the destination as it
    // was.
    const struct {
        const char* what;
        std::initializer_list<Fill> dest, src;  // src empty: the copy is within dest
        double destIndex, srcIndex, count, smallCount;
        std::initializer_list<Fill> expected;
    } cases[] = {
        {"the whole source", {{0, 3, 0}}, {{0, 3, 7}}, 0, 0, kMost, 4, {{0, 3, 7}}},
        {"past the destination's end", {{0, 3, 0}}, {{0, 0, 1}, {1, 1, 2}, {2, 3, 3}}, 2, 0, kMost, 4,
         {{0, 1, 0}, {2, 2, 1}, {3, 3, 2}, {4, 5, 3}}},
        {"from a negative source index", {{0, 7, 0}}, {{0, 3, 4}}, 0, -3, kMost, 7, {{0, 2, 0}, {3, 6, 4}, {7, 7, 0}}},
        {"onto a negative destination index", {{0, 3, 0}}, {{0, 1, 1}, {2, 3, 2}}, -2, 0, kMost, 4,
         {{0, 1, 2}, {2, 3, 0}}},
        {"a later row of the source", {{0, 0, 0}}, {{0, 1, 1}, {32000, 32000, 0}, {32001, 32001, 5}}, 0, 0, kMost,
         32002, {{0, 1, 1}, {32000, 32000, 0}, {32001, 32001, 5}}},
        {"onto a later place in itself", {{0, 1, 1}, {2, 4, 2}}, {}, 2, 0, kMost, 5,
         {{0, 1, 1}, {2, 3, 1}, {4, 6, 2}}},
        // Each store makes the cell the next one reads.
        {"onto an earlier place in itself", {{0, 0, 1}, {1, 1, 2}, {2, 2, 3}, {3, 3, 4}, {4, 4, 5}}, {}, 0, 2, kMost,
         3, {{0, 0, 5}, {1, 1, 4}, {2, 2, 5}, {3, 3, 4}, {4, 4, 5}}},
        {"from a later row onto the row before, in itself", {{0, 0, 1}, {32000, 32000, 9}}, {}, 0, 1, kMost, 32000,
         {{0, 32000, 9}}},
        {"onto the end of the index range", {{0, 0, 0}}, {{0, 3, 6}}, 2147483645, 0, kMost, 4,
         {{0, 0, 0}, {2147483645, 2147483647, 6}}},
        {"from the end of the index range", {{0, 1, 0}}, {{0, 1, 3}}, 0, kMost, kMost, 1, {{0, 1, 0}}},
        {"from the lowest index", {{0, 1, 0}}, {{0, 1, 3}}, 0, kLeast, kMost, 1, {{0, 1, 0}}},
        {"the lowest count", {{0, 1, 0}}, {{0, 1, 3}}, 0, 0, kLeast, 0, {{0, 1, 0}}},
    };
    for (const auto& c : cases) {
        const auto copied = [&](double count) {
            Result dest = ArrayOf(c.dest);
            // Without a src list the source is dest itself, so both arguments refer to one array
            // and the copy overlaps its own cells.
            const Result src = c.src.size() == 0 ? dest : ArrayOf(c.src);
            Call("array_copy", {dest.v, c.destIndex, src.v, c.srcIndex, count});
            return dest;
        };
        Result huge;
        // Only the extreme count runs under the time limit; the small one visits few indices by
        // its count alone.
        RunUnderHangGuard(c.what, [&] { huge = copied(c.count); }, kPatience);
        const Result small = copied(c.smallCount);
        const Result expected = ArrayOf(c.expected);
        // Two comparisons tell the failures apart: the first shows that the extreme count changed
        // the outcome, the second that the copy itself is wrong.
        EXPECT_EQ(Call("array_equals", {huge.v, small.v}).v.real, 1.0) << c.what;
        EXPECT_EQ(Call("array_equals", {small.v, expected.v}).v.real, 1.0) << c.what;
    }
}

TEST(ArrayBuiltins, CompiledCodeFastPaths) {
    RaisedErrors errors;
    Row a({4, 5});
    // Starting from a string makes the get replace a value of another kind.
    TaggedValue out = tv::String("old");
    Array_GetChecked(&out, &a.v, 1);
    EXPECT_EQ(out.kind, VALUE_REAL);
    EXPECT_EQ(out.real, 5.0);

    TaggedValue number = tv::Real(3);
    // Unlike the array_get built-in, which raises an error for a value that is not an array, this
    // accessor gives undefined silently.
    Array_GetChecked(&out, &number, 0);
    EXPECT_EQ(out.kind, VALUE_UNDEFINED);
    EXPECT_TRUE(errors.All().empty());

    Array_GetChecked(&out, &a.v, 9);
    EXPECT_EQ(errors.Last(), "array_get :: Index [0,9] out of range [1,2]");

    TaggedValue seven = tv::Real(7);
    // Index 2 is one past the end, so the store grows the row to 3 cells, as the [1,3] in the last
    // message confirms. Only a negative index is refused here.
    Array_SetChecked(&a.v, &seven, 2);
    EXPECT_EQ(a.At(2), 7.0);
    Array_SetChecked(&number, &seven, 0);
    EXPECT_EQ(errors.Last(), "array_set :: argument 0 is not an array");
    Array_SetChecked(&a.v, &seven, -1);
    EXPECT_EQ(errors.Last(), "array_set :: variable Index [0,-1] out of range [1,3]");
    Value_Release(&out);
}

TEST(ArrayBuiltins, ArrayLiteralCopiesEachValue) {
    // The literal built-in has to be registered before it can be called by name.
    RegisterOnce("@@NewKZLArray@@", [] { Function_AddGroup(ArrayLiteralBuiltins()); });
    Row inner({7});
    Result three = Call("@@NewKZLArray@@", {1.5, "two", inner.v});
    ASSERT_EQ(three.v.kind, VALUE_ARRAY);
    EXPECT_EQ(Real("array_length_1d", {three.v}), 3.0);
    EXPECT_EQ(Cell(three.v, 0, 0)->real, 1.5);
    EXPECT_STREQ(Value_GetStringText(Cell(three.v, 0, 1)), "two");
    EXPECT_EQ(Cell(three.v, 0, 2)->arr, inner.v.arr);  // an array element refers to the same array

    Result none = Call("@@NewKZLArray@@", {});
    ASSERT_EQ(none.v.kind, VALUE_ARRAY);
    EXPECT_EQ(Real("array_length_1d", {none.v}), 0.0);
    // none still holds its array during the second call, so that memory cannot be reused and
    // different addresses do mean different arrays.
    EXPECT_NE(none.v.arr, Call("@@NewKZLArray@@", {}).v.arr);  // a new array each time
}

}  // namespace array_builtins_test
