/*
 * Checks the value operators with tables of cases, comparing the kind, the printed text and the
 * raised messages that a case leaves behind. RunCases makes a fresh left operand, applies one
 * operator to it and compares; With, Lit and Str supply operands as functions, so that they are
 * made when the case runs. Raised errors are recorded and the operator carries on, which lets a
 * case check the operand after a failure. The last tests cover the old value handed out by ++ and
 * --, and the two-operand forms, whose sources must stay as they were.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/tagged_value.h"
#include "core/testing/raised_errors.h"
#include "core/testing/test_values.h"

namespace value_operators_test {

using namespace test_values;

// One row of a table. It describes the left operand after the operator has run, so a refused
// operation is checked by giving the operand's old kind and text.
struct OperatorCase {
    const char* what;
    // A function and not a value, so that the operand is made when the row runs and belongs to
    // that run.
    std::function<TaggedValue()> left;
    std::function<void(TaggedValue*)> apply;
    uint32_t kind;  // of the left operand afterwards
    const char* text;
    // Compared as a whole list: the number and order of the messages must match, and {} demands
    // that none was raised.
    std::vector<std::string> errors;
};

template <typename Op>
std::function<void(TaggedValue*)> With(Op op, std::function<TaggedValue()> right) {
    // op and right are captured by value, because the function runs after With has returned. The
    // right operand is made anew on each call, and Held keeps it until op is done.
    return [op, right](TaggedValue* l) {
        Held r(right());
        op(l, &r.v);
    };
}

auto Lit(TaggedValue v) {
    // Hands out the same stored value on each call, which suits numbers; strings go through Str,
    // which builds them when called.
    return [v] { return v; };
}
auto Str(const char* text) {
    // The pointer is captured and not the characters, so text has to outlive the function, as the
    // string literals in the tables do.
    return [text] { return String(text); };
}

void RunCases(const std::vector<OperatorCase>& cases) {
    for (const OperatorCase& c : cases) {
        // A new recorder for each row keeps the messages of one row out of the next.
        RaisedErrors errors;
        Held l(c.left());
        c.apply(&l.v);
        // The whole kind word is compared without a mask, so stray bits beside the kind would fail
        // the row. EXPECT lets the remaining rows run, and what names the one that failed.
        EXPECT_EQ(l.v.kind, c.kind) << c.what;
        EXPECT_EQ(Text(&l.v), c.text) << c.what;
        EXPECT_EQ(errors.All(), c.errors) << c.what;
    }
}

TEST(ValueOperators, AddAssign) {
    auto add = Value_AddAssign;
    // The int32 rows show the left side keeping its kind unless the right is a real: INT32_MAX + 1
    // wraps, and 5 + (2^32 + 3) keeps the low bits, 5 + 3 = 8. Where the addition is refused, the
    // left operand must come out unchanged. The undefined row expects two messages, in that order.
    RunCases({
        {"real + real", Lit(Real(1)), With(add, Lit(Real(2))), VALUE_REAL, "3", {}},
        {"real + numeric string", Lit(Real(1)), With(add, Str("2.5")), VALUE_REAL, "3.50", {}},
        {"bool stays bool", Lit(Bool(true)), With(add, Lit(Real(0))), VALUE_BOOL, "1", {}},
        {"string + string", Str("ab"), With(add, Str("cd")), VALUE_STRING, "abcd", {}},
        {"string + number", Str("ab"), With(add, Lit(Real(1))), VALUE_STRING, "ab",
         {"unable to add a number to string"}},
        {"int32 + real becomes real", Lit(Int32(5)), With(add, Lit(Real(1.5))), VALUE_REAL, "6.50", {}},
        {"int32 + int32", Lit(Int32(5)), With(add, Lit(Int32(2))), VALUE_INT32, "7", {}},
        {"int32 wraps", Lit(Int32(INT32_MAX)), With(add, Lit(Int32(1))), VALUE_INT32, "-2147483648", {}},
        {"int32 + int64 keeps low bits", Lit(Int32(5)), With(add, Lit(Int64((int64_t{1} << 32) + 3))), VALUE_INT32,
         "8", {}},
        {"int64 + real becomes real", Lit(Int64(5)), With(add, Lit(Real(0.5))), VALUE_REAL, "5.50", {}},
        {"int64 + int32", Lit(Int64(int64_t{1} << 40)), With(add, Lit(Int32(1))), VALUE_INT64, "1099511627777", {}},
        {"array + real", [] { return Row({1}); }, With(add, Lit(Real(1))), VALUE_ARRAY, "{ { 1 },  }",
         {"invalid type for += lhs={ { 1 },  } (type=2), rhs=1 (type=0)"}},
        {"undefined + real", Lit(Undefined()), With(add, Lit(Real(1))), VALUE_UNDEFINED, "undefined",
         {"unable to add undefined to a string", "invalid type for += lhs= (type=5), rhs=1 (type=0)"}},
    });
}

TEST(ValueOperators, SubAssign) {
    auto sub = Value_SubAssign;
    // A string on the left is read as a number here, unlike with +=, so "12" - 2 ends as the real
    // 10. 5 - 7 stays an int64, and null is refused and stays null.
    RunCases({
        {"string 12 - 2", Str("12"), With(sub, Lit(Real(2))), VALUE_REAL, "10", {}},
        {"real - numeric string", Lit(Real(5)), With(sub, Str("2")), VALUE_REAL, "3", {}},
        {"int32 - real", Lit(Int32(5)), With(sub, Lit(Real(0.5))), VALUE_REAL, "4.50", {}},
        {"int64 - int64", Lit(Int64(5)), With(sub, Lit(Int64(7))), VALUE_INT64, "-2", {}},
        {"null - real", Lit(Kind(VALUE_NULL)), With(sub, Lit(Real(1))), VALUE_NULL, "",
         {"invalid type for -= lhs= (type=12), rhs=1 (type=0)"}},
    });
}

TEST(ValueOperators, MulAssign) {
    auto mul = Value_MulAssign;
    // 65536 * 65536 is 2^32: two int32 operands keep the low 32 bits, which are 0, while an int64
    // on the right widens the result to 4294967296. Counts of 0 and -1 give an empty text, yet the
    // kind still changes to string.
    RunCases({
        {"3 * ab repeats", Lit(Real(3)), With(mul, Str("ab")), VALUE_STRING, "ababab", {}},
        {"int32 2 * ab repeats", Lit(Int32(2)), With(mul, Str("ab")), VALUE_STRING, "abab", {}},
        {"0 * ab is empty", Lit(Real(0)), With(mul, Str("ab")), VALUE_STRING, "", {}},
        {"-1 * ab is empty", Lit(Real(-1)), With(mul, Str("ab")), VALUE_STRING, "", {}},
        {"ab * 3 needs the number on the left", Str("ab"), With(mul, Lit(Real(3))), VALUE_STRING, "ab",
         {"invalid type for *= lhs=ab (type=1), rhs=3 (type=0)"}},
        {"real * real", Lit(Real(1.5)), With(mul, Lit(Real(3))), VALUE_REAL, "4.50", {}},
        {"int32 * int32 wraps", Lit(Int32(65536)), With(mul, Lit(Int32(65536))), VALUE_INT32, "0", {}},
        {"int32 * int64 becomes int64", Lit(Int32(65536)), With(mul, Lit(Int64(65536))), VALUE_INT64, "4294967296",
         {}},
        {"int32 * real becomes real", Lit(Int32(3)), With(mul, Lit(Real(0.5))), VALUE_REAL, "1.50", {}},
        {"int64 * int32", Lit(Int64(-3)), With(mul, Lit(Int32(4))), VALUE_INT64, "-12", {}},
    });
}

TEST(ValueOperators, DivAssign) {
    auto div = Value_DivAssign;
    // Zero divisors differ by kind: a real gives infinity without a message, an integer raises and
    // keeps the old value and kind. The rows with the smallest integer and -1 cover the quotient
    // that does not fit its type. Truncation is toward zero, so -7 / 2 is -3 and not -4.
    RunCases({
        {"real / 0.0 is IEEE", Lit(Real(1)), With(div, Lit(Real(0))), VALUE_REAL, "inf", {}},
        {"string / real", Str("9"), With(div, Lit(Real(2))), VALUE_REAL, "4.50", {}},
        {"int32 / int32 truncates", Lit(Int32(-7)), With(div, Lit(Int32(2))), VALUE_INT32, "-3", {}},
        {"int32 / int32 0", Lit(Int32(7)), With(div, Lit(Int32(0))), VALUE_INT32, "7", {"unable to divide by 0"}},
        {"int32 min / -1", Lit(Int32(INT32_MIN)), With(div, Lit(Int32(-1))), VALUE_INT32, "-2147483648", {}},
        {"int32 / int64 becomes int64", Lit(Int32(9)), With(div, Lit(Int64(2))), VALUE_INT64, "4", {}},
        {"int32 / int64 0", Lit(Int32(9)), With(div, Lit(Int64(0))), VALUE_INT32, "9", {"unable to divide by 0"}},
        {"int64 min / -1", Lit(Int64(INT64_MIN)), With(div, Lit(Int32(-1))), VALUE_INT64, "-9223372036854775808",
         {}},
        {"int64 / int64 0", Lit(Int64(9)), With(div, Lit(Int64(0))), VALUE_INT64, "9", {"unable to divide by 0"}},
        {"int32 / real becomes real", Lit(Int32(7)), With(div, Lit(Real(2))), VALUE_REAL, "3.50", {}},
        {"real / ptr", Lit(Real(1)), With(div, Lit(Ptr(nullptr))), VALUE_REAL, "1",
         {"invalid type for /= lhs=1 (type=0), rhs=(nil) (type=3)"}},
    });
}

TEST(ValueOperators, ModAssign) {
    auto mod = Value_ModAssign;
    // An integer zero divisor leaves 7 in place, while a real one raises and stores NaN, turning
    // even an int32 into a real. The remainder follows the dividend's sign: -7 is -2 * 3 - 1, so
    // -7 % 3 is -1 for int32 and real alike.
    RunCases({
        {"7 % 0.0 raises, then fmod", Lit(Real(7)), With(mod, Lit(Real(0))), VALUE_REAL, "NaN",
         {"unable to mod by 0"}},
        {"real remainder", Lit(Real(7.5)), With(mod, Lit(Real(2))), VALUE_REAL, "1.50", {}},
        {"real remainder keeps the dividend's sign", Lit(Real(-7)), With(mod, Lit(Real(3))), VALUE_REAL, "-1", {}},
        {"string % real", Str("7"), With(mod, Lit(Real(4))), VALUE_REAL, "3", {}},
        {"int32 % int32", Lit(Int32(-7)), With(mod, Lit(Int32(3))), VALUE_INT32, "-1", {}},
        {"int32 % int32 0", Lit(Int32(7)), With(mod, Lit(Int32(0))), VALUE_INT32, "7", {"unable to mod by 0"}},
        {"int32 min % -1", Lit(Int32(INT32_MIN)), With(mod, Lit(Int32(-1))), VALUE_INT32, "0", {}},
        {"int32 % int64 becomes int64", Lit(Int32(7)), With(mod, Lit(Int64(4))), VALUE_INT64, "3", {}},
        {"int64 % int64 0", Lit(Int64(7)), With(mod, Lit(Int64(0))), VALUE_INT64, "7", {"unable to mod by 0"}},
        {"int64 min % -1", Lit(Int64(INT64_MIN)), With(mod, Lit(Int64(-1))), VALUE_INT64, "0", {}},
        {"int32 % real 0", Lit(Int32(7)), With(mod, Lit(Real(0))), VALUE_REAL, "NaN", {"unable to mod by 0"}},
        {"int32 % ptr", Lit(Int32(7)), With(mod, Lit(Ptr(nullptr))), VALUE_INT32, "7",
         {"invalid type for %= lhs=7 (type=7), rhs=(nil) (type=3)"}},
    });
}

TEST(ValueOperators, OrAssign) {
    // Value_OrAssign takes a plain integer and not a value, so With does not fit and this lambda
    // passes n itself.
    auto orWith = [](int64_t n) { return [n](TaggedValue* l) { Value_OrAssign(l, n); }; };
    // 5.7 is cut to 5, and 5 | 2 is 7. On an int32, 2^32 | 4 loses its upper half, leaving 1 | 4 =
    // 5, while the int64 row keeps bit 40 and gives 2^40 + 1.
    RunCases({
        {"real truncates first", Lit(Real(5.7)), orWith(2), VALUE_REAL, "7", {}},
        {"int32 takes the low bits", Lit(Int32(1)), orWith((int64_t{1} << 32) | 4), VALUE_INT32, "5", {}},
        {"int64", Lit(Int64(1)), orWith(int64_t{1} << 40), VALUE_INT64, "1099511627777", {}},
        {"null", Lit(Kind(VALUE_NULL)), orWith(3), VALUE_NULL, "",
         {"invalid type for |= lhs= (type=12), rhs=3 (type=10)"}},
    });
}

TEST(ValueOperators, TypedAddAssign) {
    // These four bind a plain right operand, one for each typed form, so the helper named in a row
    // decides which form it exercises.
    auto real = [](double x) { return [x](TaggedValue* l) { Value_AddAssignReal(l, x); }; };
    auto int32 = [](int32_t n) { return [n](TaggedValue* l) { Value_AddAssignInt(l, n); }; };
    auto int64 = [](int64_t n) { return [n](TaggedValue* l) { Value_AddAssignInt64(l, n); }; };
    auto text = [](const char* t) { return [t](TaggedValue* l) { Value_AddAssignText(l, t); }; };
    // The first row pins a difference from Value_AddAssign: 1.5 is cut to 1 before the sum, so the
    // result is 6 and not 6.5, though still a real. "12abc" counts as 12 beside an int32, 5 + 12 =
    // 17. The null rows show how each form reports its right operand: type 0, 10 or 1.
    RunCases({
        {"int32 5 + real 1.5 truncates the real", Lit(Int32(5)), real(1.5), VALUE_REAL, "6", {}},
        {"int64 + real", Lit(Int64(5)), real(1.5), VALUE_REAL, "6.50", {}},
        {"string + real", Str("a"), real(1), VALUE_STRING, "a", {"unable to add a number to string"}},
        {"null + real", Lit(Kind(VALUE_NULL)), real(1), VALUE_NULL, "",
         {"invalid type for += lhs= (type=12), rhs=1 (type=0)"}},
        {"int32 + int", Lit(Int32(5)), int32(2), VALUE_INT32, "7", {}},
        {"real + int", Lit(Real(0.5)), int32(2), VALUE_REAL, "2.50", {}},
        {"int32 + int64 takes the low bits", Lit(Int32(5)), int64((int64_t{1} << 32) + 1), VALUE_INT32, "6", {}},
        {"null + int64", Lit(Kind(VALUE_NULL)), int64(3), VALUE_NULL, "",
         {"invalid type for += lhs= (type=12), rhs=3 (type=10)"}},
        {"real + numeric text", Lit(Real(1)), text("2"), VALUE_REAL, "3", {}},
        {"int32 + text parses an integer", Lit(Int32(5)), text("12abc"), VALUE_INT32, "17", {}},
        {"string + text", Str("ab"), text("cd"), VALUE_STRING, "abcd", {}},
        {"null + text", Lit(Kind(VALUE_NULL)), text("x"), VALUE_NULL, "",
         {"invalid type for += lhs= (type=12), rhs=x (type=1)"}},
    });
}

TEST(ValueOperators, PostIncrementAndDecrement) {
    // before is the expected text of the value handed out; after and kindAfter describe the
    // operand itself.
    struct Case {
        const char* what;
        std::function<TaggedValue()> value;
        bool increment;
        const char* before;
        const char* after;
        uint32_t kindAfter;
    };
    const Case cases[] = {
        {"real", Lit(Real(1.5)), true, "1.50", "2.50", VALUE_REAL},
        {"numeric string becomes real", Str("5"), true, "5", "6", VALUE_REAL},
        {"int32 wraps", Lit(Int32(INT32_MAX)), true, "2147483647", "-2147483648", VALUE_INT32},
        {"int64 decrement", Lit(Int64(0)), false, "0", "-1", VALUE_INT64},
    };
    for (const Case& c : cases) {
        RaisedErrors errors;
        Held v(c.value());
        TaggedValue out;
        if (c.increment)
            Value_PostIncrement(&v.v, &out);
        else
            Value_PostDecrement(&v.v, &out);
        // The old value handed out has to be released by the caller, so Held takes it over.
        Held old(out);
        EXPECT_EQ(Text(&old.v), c.before) << c.what;
        EXPECT_EQ(Text(&v.v), c.after) << c.what;
        EXPECT_EQ(v.v.kind, c.kindAfter) << c.what;
        EXPECT_TRUE(errors.All().empty()) << c.what;
    }
    // The refusal is checked outside the table, because the rows there demand that no message was
    // raised.
    RaisedErrors errors;
    TaggedValue null = Kind(VALUE_NULL), out;
    Value_PostDecrement(&null, &out);
    EXPECT_EQ(errors.Last(), "invalid type for -- lhs= (type=12), rhs= (type=12)");
}

TEST(ValueOperators, TwoOperandFormsLeaveTheirOperandsAlone) {
    RaisedErrors errors;
    Held a(String("ab"));
    Held three(Real(3));
    TaggedValue result;

    // a serves as both operands, so appending to its string in place would show up in the checks
    // below.
    Value_Add(&result, &a.v, &a.v);
    EXPECT_EQ(Text(&result), "abab");
    // result is used again, and the operators overwrite it without a release, so its string is
    // given up first.
    Value_Release(&result);
    EXPECT_EQ(Text(&a.v), "ab");
    // A count of 1 shows that the addition and the release of its result left no stray reference
    // to a's string.
    EXPECT_EQ(a.v.str->refCount, 1);

    Value_Mul(&result, &three.v, &a.v);
    EXPECT_EQ(Text(&result), "ababab");
    Value_Release(&result);
    // The repetition turned a copy into a string; three itself must still be the number.
    EXPECT_EQ(three.v.real, 3.0);

    struct Case {
        const char* what;
        std::function<void(TaggedValue*)> make;
        const char* text;
    };
    Held twelve(String("12"));
    // The lambdas capture the operands by reference, and these outlive the table. Sides matter: 20
    // - "12" is 8 but "12" - 2 is 10, and 2 * "ab" repeats because the number is on the left. "12"
    // / 8 gives 1.5.
    const Case cases[] = {
        {"add reals", [&](TaggedValue* r) { Value_Add(r, &three.v, &three.v); }, "6"},
        {"int plus string", [&](TaggedValue* r) { Value_AddIntValue(r, 2, &twelve.v); }, "14"},
        {"real minus string", [&](TaggedValue* r) { Value_SubRealValue(r, 20, &twelve.v); }, "8"},
        {"string minus int", [&](TaggedValue* r) { Value_SubValueInt(r, &twelve.v, 2); }, "10"},
        {"real times string", [&](TaggedValue* r) { Value_MulRealValue(r, 2, &a.v); }, "abab"},
        {"string divided by real", [&](TaggedValue* r) { Value_DivValueReal(r, &twelve.v, 8); }, "1.50"},
        {"real divided by string", [&](TaggedValue* r) { Value_DivRealValue(r, 24, &twelve.v); }, "2"},
        {"value plus float", [&](TaggedValue* r) { Value_AddValueFloat(r, &three.v, 0.5f); }, "3.50"},
        {"value plus int64", [&](TaggedValue* r) { Value_AddValueInt64(r, &three.v, 4); }, "7"},
        {"value mod int", [&](TaggedValue* r) { Value_ModValueInt(r, &twelve.v, 5); }, "2"},
    };
    for (const Case& c : cases) {
        // r is passed without a value of its own, which fits because the forms write their result
        // and do not read it.
        TaggedValue r;
        c.make(&r);
        EXPECT_EQ(Text(&r), c.text) << c.what;
        Value_Release(&r);
    }
    // Several rows turned a copy of twelve into a number; the original must still have its text.
    EXPECT_EQ(Text(&twelve.v), "12");
    EXPECT_TRUE(errors.All().empty());
}

}  // namespace value_operators_test
