/*
 * Calls the math built-ins by name through Real and Call, checks the Math_ functions that compiled
 * code calls directly, and compares both with exact expected values. No comparison has a
 * tolerance, so expected values that come from single precision are written as the float widened
 * to double. The tests share two globals, Error_LastText and Value_Epsilon: one test clears the
 * first halfway through, and another changes the second and puts it back. The last test sets the
 * plain real forms of some built-ins against their routines over a grid of special values.
 */
#include "core/math_builtins.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "core/testing/builtin_calls.h"
#include "core/testing/raised_errors.h"
#include "core/testing/test_values.h"
#include "core/value_conversion.h"

namespace tv = test_values;

namespace math_builtins_test {

using namespace core_testing;

const double kNaN = std::nan("");

// Built-ins of one number, with the exact answer.
TEST(MathBuiltins, OneArgumentResults) {
    // The round rows pin ties to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
    // NaN, infinity and 1e300 round to 0 instead of passing through. frac keeps the sign of its
    // argument, so -1.25 gives -0.25.
    const struct {
        const char* name;
        double x;
        double expected;
    } cases[] = {
        {"round", 2.5, 2},          {"round", 3.5, 4},       {"round", -2.5, -2},      {"round", 2.6, 3},
        {"round", kNaN, 0},         {"round", INFINITY, 0},  {"round", 1e300, 0},      {"floor", -1.5, -2},
        {"ceil", -1.5, -1},         {"frac", -1.25, -0.25},  {"frac", 3.75, 0.75},     {"sign", -4, -1},
        {"sign", 0, 0},             {"sign", 7, 1},          {"sign", kNaN, -1},       {"abs", -3, 3},
        {"sqrt", 9, 3},             {"sqr", -3, 9},          {"exp", 0, 1},            {"ln", 1, 0},
        {"log10", 1000, 3},         {"log2", 8, 3},          {"degtorad", 180, 3.1415927410125732},
        {"radtodeg", 3.1415927410125732, 180},
        // Trigonometry snaps tiny results to 0 and answers in single precision.
        {"sin", 3.14159265, 0},     {"cos", 0, 1},           {"dcos", 90, 0},          {"dsin", 30, 0.5},
        {"dsin", 90, 1},            {"dtan", 45, static_cast<double>(static_cast<float>(std::tan(0.7853981852531433)))},
        {"arcsin", 1, static_cast<double>(static_cast<float>(std::asin(1.0)))},
        {"darccos", 0, 90},         {"darctan", 1, 45},      {"arctan", 0, 0},
    };
    for (const auto& c : cases) {
        const double answer = Real(c.name, {c.x});
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(answer)) << c.name << "(" << c.x << ")";
        } else {
            // Exact equality is why the dtan row casts its expected value: the double tangent of
            // 0.7853981852531433 is about 1.00000004, which becomes 1 as a float.
            EXPECT_EQ(answer, c.expected) << c.name << "(" << c.x << ")";
        }
    }
    // EXPECT_EQ takes -0 and 0 as equal, so the sign bit needs its own check: abs must clear it,
    // and -0.4 must round to a positive zero.
    EXPECT_FALSE(std::signbit(Real("abs", {-0.0})));
    EXPECT_FALSE(std::signbit(Real("round", {-0.4})));
}

TEST(MathBuiltins, OutOfDomainReportsAndAnswersZero) {
    RaisedErrors errors;
    // The degree forms report under the radian names, so darcsin of -2 is expected to name
    // arcsin(). A NaN given to sqrt is reported like a negative number, although it compares as
    // neither.
    const struct {
        const char* name;
        double x;
        const char* message;
    } cases[] = {
        {"sqrt", -1, "Cannot apply sqrt to negative number."}, {"sqrt", kNaN, "Cannot apply sqrt to negative number."},
        {"arcsin", 1.5, "Error in function arcsin()."},       {"arccos", 1.5, "Error in function arccos()."},
        {"darcsin", -2, "Error in function arcsin()."},       {"darccos", 2, "Error in function arccos()."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Real(c.name, {c.x}), 0.0) << c.name;
        // The message is only searched for within the report, so text around it doesn't matter.
        // The answer of 0 is checked first because the call has to return after reporting.
        EXPECT_NE(errors.LastReport().find(c.message), std::string::npos) << c.name << ": " << errors.LastReport();
    }
    // Other out-of-domain arguments answer what the C library does, without a report.
    SharedString_Unref(Error_LastText);
    // The reference has just been given up, so the pointer must not stay behind. Without this the
    // report of the last table row would still be there, and the check for an empty report below
    // would fail.
    Error_LastText = nullptr;
    EXPECT_TRUE(std::isinf(Real("ln", {0.0})));
    // A negative base with a fractional exponent has no real power in the C library, so this is
    // NaN and not the cube root -2.
    EXPECT_TRUE(std::isnan(Real("power", {-8.0, 1.0 / 3.0})));
    EXPECT_EQ(errors.LastReport(), "");
}

TEST(MathBuiltins, SeveralArguments) {
    // The base comes first: this is the logarithm of 8 to base 2. Writing the expected value as
    // the same quotient gives it the same rounding.
    EXPECT_EQ(Real("logn", {2.0, 8.0}), std::log(8.0) / std::log(2.0));
    EXPECT_EQ(Real("power", {2.0, 10.0}), 1024.0);
    EXPECT_EQ(Real("lerp", {10.0, 20.0, 0.25}), 12.5);
    EXPECT_EQ(Real("clamp", {5.0, 10.0, 0.0}), 0.0);  // low above high: high
    EXPECT_EQ(Real("clamp", {-5.0, 0.0, 10.0}), 0.0);
    EXPECT_EQ(Real("clamp", {15.0, 0.0, 10.0}), 10.0);
    EXPECT_EQ(Real("dot_product", {1.0, 2.0, 3.0, 4.0}), 11.0);
    EXPECT_EQ(Real("dot_product_3d", {1.0, 2.0, 3.0, 4.0, 5.0, 6.0}), 32.0);
    // y comes before x, so this is the point (-1, 0), half a turn away: pi in single precision.
    EXPECT_EQ(Real("arctan2", {0.0, -1.0}), static_cast<double>(3.1415927f));
    EXPECT_EQ(Real("darctan2", {1.0, 0.0}), 90.0);
    EXPECT_EQ(Real("point_distance", {1.0, 1.0, 4.0, 5.0}), 5.0);
    EXPECT_EQ(Real("point_distance_3d", {0.0, 0.0, 0.0, 2.0, 3.0, 6.0}), 7.0);
    EXPECT_EQ(Real("dot_product_normalised", {2.0, 0.0, 0.0, 3.0}), 0.0);
    EXPECT_EQ(Real("dot_product_normalized", {2.0, 0.0, 5.0, 0.0}), 1.0);
    EXPECT_EQ(Real("dot_product_3d_normalised", {0.0, 0.0, 2.0, 0.0, 0.0, -1.0}), -1.0);
    // A vector of length 0 can't be normalised; the result is NaN, not 0.
    EXPECT_TRUE(std::isnan(Real("dot_product_3d_normalized", {0.0, 0.0, 0.0, 1.0, 0.0, 0.0})));
}

TEST(MathBuiltins, DirectionsAndLengths) {
    const struct {
        double x2, y2, expected;
    } directions[] = {
        {0, 10, 270}, {10, 0, 0}, {0, -10, 90}, {-10, 0, 180}, {0, 0, 0}, {10, -10, 45}, {10, 10, 315},
    };
    // The y axis points down, so a target at y = 10 lies at 270 degrees and one at y = -10 at 90.
    // Two equal points have no direction and answer 0. The sign bit is checked because -0 would
    // pass the comparison.
    for (const auto& d : directions) {
        const double answer = Real("point_direction", {0.0, 0.0, d.x2, d.y2});
        EXPECT_EQ(answer, d.expected) << d.x2 << "," << d.y2;
        EXPECT_FALSE(std::signbit(answer));
        EXPECT_EQ(Math_PointDirection(0, 0, d.x2, d.y2), d.expected);
    }

    const double x = Real("lengthdir_x", {10.0, 90.0});
    EXPECT_EQ(x, 0.0);
    EXPECT_FALSE(std::signbit(x));
    EXPECT_EQ(Real("lengthdir_y", {10.0, 90.0}), -10.0);
    EXPECT_EQ(Real("lengthdir_x", {5.00003, 0.0}), 5.0);    // within 1e-4 of a whole number
    EXPECT_EQ(Real("lengthdir_x", {-3.00002, 0.0}), -3.0);
    // 4.99995 is also nearer than 1e-4 to a whole number, yet it is kept. The results that snap,
    // 5.00003 and -3.00002, are slightly larger in size than the whole number, while this one
    // falls short of it.
    EXPECT_EQ(Real("lengthdir_x", {4.99995, 0.0}), static_cast<double>(4.99995f));  // stays
    EXPECT_EQ(Math_LengthdirX(10, 90), 0.0);
    EXPECT_EQ(Math_LengthdirY(10, 270), 10.0);

    // The difference is the first angle minus the second, brought back by full turns: 350 - 10 =
    // 340 becomes -20, 10 - 350 = -340 becomes 20, and 90 + 270 = 360 becomes 0.
    EXPECT_EQ(Real("angle_difference", {350.0, 10.0}), -20.0);
    EXPECT_EQ(Real("angle_difference", {10.0, 350.0}), 20.0);
    EXPECT_EQ(Real("angle_difference", {90.0, -270.0}), 0.0);
}

TEST(MathBuiltins, AggregatesKeepTheChosenValue) {
    Result text = Call("max", {"3", 3.0});
    EXPECT_STREQ(Value_GetStringText(&text.v), "3");  // equal numbers keep the earlier argument
    // The same two values in the other order: now the real comes first and is kept, so the kind of
    // the result depends on the argument order when the numbers are equal.
    Result number = Call("max", {3.0, "3"});
    EXPECT_EQ(number.v.kind, VALUE_REAL);
    EXPECT_EQ(Real("max", {1.0, 5.0, 2.0}), 5.0);
    EXPECT_EQ(Real("min", {4.0, -1.0, 2.0}), -1.0);
    EXPECT_EQ(Real("max3", {1.0, 9.0, 2.0}), 9.0);
    EXPECT_EQ(Real("min3", {1.0, 9.0, 2.0}), 1.0);
    // A later NaN doesn't displace the value chosen so far, and a NaN in first place isn't
    // displaced either, since comparisons with NaN are false. The result therefore depends on
    // where the NaN stands.
    EXPECT_EQ(Real("max", {1.0, kNaN, 0.0}), 1.0);
    EXPECT_TRUE(std::isnan(Real("min", {kNaN, 1.0})));
    // Two reals take a shorter way to the same choice.
    EXPECT_EQ(Real("max", {2.0, 7.0}), 7.0);
    EXPECT_EQ(Real("min", {2.0, 7.0}), 2.0);
    EXPECT_EQ(Real("max", {1.0, kNaN}), 1.0);
    EXPECT_TRUE(std::isnan(Real("max", {kNaN, 1.0})));
    EXPECT_EQ(Real("max", {}), 0.0);

    EXPECT_EQ(Real("mean", {1.0, 2.0, 6.0}), 3.0);
    EXPECT_EQ(Real("mean", {}), 0.0);
    // With an even count the upper of the two middle values is taken, not their average: sorted
    // place 4 / 2 = 2, counted from 0, holds 3.
    EXPECT_EQ(Real("median", {1.0, 2.0, 3.0, 4.0}), 3.0);
    EXPECT_EQ(Real("median", {4.0, 1.0, 3.0}), 3.0);
    EXPECT_EQ(Real("median", {5.0}), 5.0);
    EXPECT_EQ(Real("median", {}), 0.0);
    EXPECT_EQ(Real("median", {kNaN, 2.0, 1.0}), 2.0);  // NaNs sort last

    TaggedValue a = tv::Real(2), b = tv::String("7"), c = tv::Real(7);
    TaggedValue* values[] = {&a, &b, &c};
    // Starts out owning a string, so that Math_Max has something to release before it writes its
    // result. Math_Min then releases the copy of "7" and leaves a real, which is why only b has to
    // be released at the end.
    TaggedValue chosen = tv::String("old");
    Math_Max(&chosen, 3, values);
    EXPECT_STREQ(Value_GetStringText(&chosen), "7");
    Math_Min(&chosen, 3, values);
    EXPECT_EQ(chosen.kind, VALUE_REAL);
    EXPECT_EQ(chosen.real, 2.0);
    Value_Release(&b);
}

TEST(MathBuiltins, EpsilonSettings) {
    // The epsilon is global, so a changed value would carry over into the tests that run
    // afterwards.
    const double saved = Value_Epsilon;
    EXPECT_EQ(Real("math_get_epsilon"), saved);
    Call("math_set_epsilon", {0.001});
    EXPECT_EQ(Value_Epsilon, 0.001);
    Call("math_set_epsilon", {0.0});
    // Zero is accepted but stored as 1e-11, the value that the refused settings below must then
    // leave in place.
    EXPECT_EQ(Real("math_get_epsilon"), 1e-11);
    for (double refused : {1.0, -0.1, kNaN}) {
        Call("math_set_epsilon", {refused});
        EXPECT_EQ(Value_Epsilon, 1e-11) << refused;
    }
    // Reached even when a check above fails, because EXPECT carries on where ASSERT would return.
    Value_Epsilon = saved;
}

TEST(MathBuiltins, CompiledCodeFastPaths) {
    EXPECT_EQ(Math_Abs(-2.5), 2.5);
    // The double nearest to pi / 2 isn't exact, so its cosine is about 6e-17; that is below 1e-5
    // and becomes 0.
    EXPECT_EQ(Math_CosSnap(3.141592653589793 / 2), 0.0);
    EXPECT_EQ(Math_CosSnap(0.0), 1.0);
    EXPECT_EQ(Math_DegToRad(90), 3.1415927410125732 / 2);
    EXPECT_EQ(Math_Sign(kNaN), -1.0);
    EXPECT_EQ(Math_Sign(-0.0), 0.0);
}

// Bit for bit, so that -0 and NaN count.
bool SameReal(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Compiled code calls a plain form in place of the routine only when every argument is a real: each must answer
// exactly what the routine does, NaN, infinities and signed zeros included.
TEST(MathBuiltins, PlainFormsAnswerAsTheRoutines) {
    EnsureRegistered();
    // Chosen for the cases where a shortcut could differ: both zeros, both infinities, NaN, and
    // 1e300, whose square overflows to infinity. A form of three arguments is tried with 9 * 9 * 9
    // = 729 combinations.
    const double values[] = {-2.5, -0.0, 0.0, 0.5, 3.0, 1e300, -INFINITY, INFINITY, kNaN};
    int formsSeen = 0;
    for (const char* name : {"abs", "floor", "ceil", "sign", "sqr", "max", "min", "clamp", "round", "sqrt"}) {
        int32_t index = -1;
        ASSERT_TRUE(Function_Find(name, index)) << name;
        RealForm1 one = nullptr;
        RealForm2 two = nullptr;
        RealForm3 three = nullptr;
        Function_GetRealForms(index, one, two, three);
        // A name without a plain form is passed over silently, so the count checked at the end is
        // what notices a form that is no longer registered.
        if (one == nullptr && two == nullptr && three == nullptr) continue;
        ++formsSeen;
        for (double a : values) {
            if (one != nullptr) {
                EXPECT_TRUE(SameReal(one(a), Call(name, {a}).v.real)) << name << "(" << a << ")";
            }
            for (double b : values) {
                if (two != nullptr) {
                    const Result routine = Call(name, {a, b});
                    // The real field means something only when the kind is real, so the kind is
                    // settled before the bits are compared.
                    ASSERT_EQ(routine.v.kind, VALUE_REAL);
                    EXPECT_TRUE(SameReal(two(a, b), routine.v.real)) << name << "(" << a << ", " << b << ")";
                }
                for (double c : values) {
                    if (three == nullptr) continue;
                    const Result routine = Call(name, {a, b, c});
                    ASSERT_EQ(routine.v.kind, VALUE_REAL);
                    EXPECT_TRUE(SameReal(three(a, b, c), routine.v.real))
                        << name << "(" << a << ", " << b << ", " << c << ")";
                }
            }
        }
    }
    EXPECT_EQ(formsSeen, 8);  // sqrt raises an error on negatives and round has none: no plain form
}

}  // namespace math_builtins_test
