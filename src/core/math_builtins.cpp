// The math and trigonometry built-ins. Arithmetic reads doubles; trigonometry, distances and directions read
// single-precision floats, compute through the C library in double and round the result to single precision.
#include "core/math_builtins.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "core/builtin_group.h"
#include "core/runtime_error.h"
#include "core/value_conversion.h"

namespace {

// Trigonometric results of smaller magnitude are exactly 0 (sin of pi, cos of a right angle).
constexpr float kTrigSnap = 1e-5f;
// A length-direction product this close to a whole number is that number.
constexpr float kLengthdirSnap = 1e-4f;

// The comparison is strict and false for NaN, so a NaN passes through unchanged, while a tiny
// negative result and -0 both come out as plain 0.
float Snap(float r) { return std::fabs(r) < kTrigSnap ? 0.0f : r; }

// The result is rounded to float before it is snapped, so the threshold is applied to the number
// the caller would receive. The sine of the float nearest pi is about -8.7e-8 and becomes 0.
float Trig(double (*f)(double), float x) { return Snap(static_cast<float>(f(static_cast<double>(x)))); }

// Both conversions stay in single precision and multiply before dividing. Another order could
// round differently and change the last digits of the results built on them.
float Degrees(float radians) { return radians * 180.0f / kPiF; }
float Radians(float degrees) { return degrees * kPiF / 180.0f; }

// A whole number when the fraction is negligible (an integral result is never -0).
float SnapToWhole(float r) {
    // modf truncates toward zero, so a fraction just past the whole part is dropped: 3.00005 gives
    // 3, while 2.99995 has the fraction 0.99995 and is returned as it is.
    float whole;
    const float fraction = std::modf(r, &whole);
    // Adding 0.0f turns a whole part of -0 into +0: -0.00003 splits into -0 and -0.00003 and comes
    // out as 0. A NaN fails the comparison and is returned.
    return std::fabs(fraction) < kLengthdirSnap ? whole + 0.0f : r;
}

float LengthdirX(float length, float direction) {
    // The cosine is rounded to float and not snapped by itself; only the product with length is.
    // For direction 90 the cosine is around -4e-8, which a length of 100 leaves far below the
    // threshold, so the answer is 0.
    return SnapToWhole(static_cast<float>(std::cos(static_cast<double>(Radians(direction)))) * length);
}

float LengthdirY(float length, float direction) {
    // The sign is flipped because y grows downward while directions turn counter-clockwise: length
    // 10 at direction 90 gives -10. PointDirection uses the same convention, so the two must
    // change together.
    return SnapToWhole(-(static_cast<float>(std::sin(static_cast<double>(Radians(direction)))) * length));
}

// Gives the direction from the first point to the second in degrees, with 0 to the right and 90
// toward smaller y.
float PointDirection(float x1, float y1, float x2, float y2) {
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    // Vertical lines are answered without atan2, so they are exactly 90 or 270, and two equal
    // points give 0.
    if (dx == 0.0f) {
        if (dy > 0.0f) return 270.0f;
        if (dy < 0.0f) return 90.0f;
        return 0.0f;
    }
    // atan2 sees y growing downward, so h has the opposite sense of turn to the answer.
    const float h = Degrees(static_cast<float>(std::atan2(static_cast<double>(dy), static_cast<double>(dx))));
    // Negating h and lifting negative answers by 360 restores the sense of turn: from (0,0) to
    // (1,1) h is 45 and the answer 315; to (1,-1) h is -45 and the answer 45. Subtracting from
    // 0.0f keeps a zero h from becoming -0.
    return h <= 0.0f ? 0.0f - h : 360.0f - h;
}

// The squares are summed in single precision and only the root is taken in double, so components
// beyond roughly 1.8e19 overflow to infinity before the root.
float Length2(float x, float y) { return static_cast<float>(std::sqrt(static_cast<double>(x * x + y * y))); }
float Length3(float x, float y, float z) {
    return static_cast<float>(std::sqrt(static_cast<double>(x * x + y * y + z * z)));
}

void SetReal(TaggedValue& result, double x) { Value_InitReal(&result, x); }

// ---------------------------------------------------------------------------------------------------------------
// Arithmetic.

void abs_(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // Math_Abs is also the real form set in Math_SetRealForms, so both ways of calling abs share
    // one calculation.
    SetReal(result, Math_Abs(QBGR(args, 0)));
}

// Ties to even; NaN, infinities and values outside the 64-bit range give 0.
void round_(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const double x = QBGR(args, 0);
    // The bounds are -2^63 and 2^63, both exclusive. The test must precede llrint, whose result is
    // unspecified for values that do not fit; NaN fails both comparisons.
    const bool representable = x > -9223372036854775808.0 && x < 9223372036854775808.0;
    // llrint follows the current rounding mode, by default to nearest even: 2.5 gives 2 and 3.5
    // gives 4. Passing through an integer also turns -0.3 into 0 and not -0.
    SetReal(result, representable ? static_cast<double>(std::llrint(x)) : 0.0);
}

void floor_(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    SetReal(result, std::floor(QBGR(args, 0)));
}

void ceil_(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    SetReal(result, std::ceil(QBGR(args, 0)));
}

void frac(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    double whole;
    // modf keeps the sign of its input, so -2.25 gives -0.25.
    SetReal(result, std::modf(QBGR(args, 0), &whole));
}

void sign(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    SetReal(result, Math_Sign(QBGR(args, 0)));
}

void sqrt_(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const double x = QBGR(args, 0);
    // The 0 is stored before the check so that the error path already leaves a real answer behind.
    SetReal(result, 0.0);
    // Written as a negated comparison so that NaN is reported along with the negative numbers; -0
    // passes.
    if (!(x >= 0.0)) {
        Error_Report("Cannot apply sqrt to negative number.", false);
        return;
    }
    SetReal(result, std::sqrt(x));
}

void sqr(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const double x = QBGR(args, 0);
    SetReal(result, x * x);
}

void exp_(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    SetReal(result, std::exp(QBGR(args, 0)));
}

void ln(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // There is no domain check here: by the C library's rules 0 gives minus infinity and a
    // negative number gives NaN, without an error report.
    SetReal(result, std::log(QBGR(args, 0)));
}

void log10_(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    SetReal(result, std::log10(QBGR(args, 0)));
}

void log2_(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // The quotient of two natural logarithms can differ from std::log2 in the last bits, even for
    // exact powers of two.
    SetReal(result, std::log(QBGR(args, 0)) / std::log(2.0));
}

// Argument 0 is the base.
void logn(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const double base = QBGR(args, 0);
    SetReal(result, std::log(QBGR(args, 1)) / std::log(base));
}

void power(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // Reading x in its own statement fixes the order in which the arguments are converted; inside
    // the call to pow, C++ would leave that order open.
    const double x = QBGR(args, 0);
    SetReal(result, std::pow(x, QBGR(args, 1)));
}

void degtorad(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    SetReal(result, Math_DegToRad(QBGR(args, 0)));
}

void radtodeg(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    SetReal(result, QBGR(args, 0) * 180.0 / kPi);
}

void lerp(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const double a = QBGR(args, 0);
    const double b = QBGR(args, 1);
    // The amount is not limited to 0 .. 1: from 10 to 20 an amount of 1.5 gives 25.
    SetReal(result, a + (b - a) * QBGR(args, 2));
}

// With low above high the answer is high.
void clamp(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const double x = QBGR(args, 0);
    const double low = QBGR(args, 1);
    const double high = QBGR(args, 2);
    SetReal(result, Math_Clamp(x, low, high));
}

void dot_product(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const double x1 = QBGR(args, 0), y1 = QBGR(args, 1), x2 = QBGR(args, 2), y2 = QBGR(args, 3);
    SetReal(result, x1 * x2 + y1 * y2);
}

void dot_product_3d(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const double x1 = QBGR(args, 0), y1 = QBGR(args, 1), z1 = QBGR(args, 2);
    const double x2 = QBGR(args, 3), y2 = QBGR(args, 4), z2 = QBGR(args, 5);
    SetReal(result, x1 * x2 + y1 * y2 + z1 * z2);
}

// ---------------------------------------------------------------------------------------------------------------
// Trigonometry.

template <double (*F)(double)>
void TrigBuiltin(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // F is a template argument so that each function gets a routine of its own with the signature
    // that the table at the end needs.
    SetReal(result, Trig(F, QBGF(args, 0)));
}

template <double (*F)(double)>
void DegreeTrigBuiltin(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // The angle is converted in single precision, so a right angle is only close to pi/2: the
    // tangent of 90 degrees is a large finite number, while the sine of 180 is snapped to 0.
    SetReal(result, Trig(F, Radians(QBGF(args, 0))));
}

// arcsin and arccos outside -1 .. 1 report message and answer 0; else the radians, or with toDegrees the degrees.
void InverseTrig(TaggedValue& result, TaggedValue* args, double (*f)(double), const char* message, bool toDegrees) {
    const float x = QBGF(args, 0);
    SetReal(result, 0.0);
    // NaN fails both comparisons, so it is not reported and goes on through f to a NaN answer.
    if (x < -1.0f || x > 1.0f) {
        Error_Report(message, false);
        return;
    }
    const float r = static_cast<float>(f(static_cast<double>(x)));
    // Snapping comes after the unit conversion, so the threshold counts in the unit returned: 1e-6
    // radians becomes 0, but the same angle in degrees, about 5.7e-5, is kept.
    SetReal(result, Snap(toDegrees ? Degrees(r) : r));
}

// The std functions are overloaded for several types; these wrappers give each one a single double
// signature that can serve as a function pointer or template argument.
double Asin(double x) { return std::asin(x); }
double Acos(double x) { return std::acos(x); }
double Atan(double x) { return std::atan(x); }
double Sin(double x) { return std::sin(x); }
double Cos(double x) { return std::cos(x); }
double Tan(double x) { return std::tan(x); }

void arcsin(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    InverseTrig(result, args, Asin, "Error in function arcsin().", false);
}

void arccos(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    InverseTrig(result, args, Acos, "Error in function arccos().", false);
}

void darcsin(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    InverseTrig(result, args, Asin, "Error in function arcsin().", true);
}

void darccos(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    InverseTrig(result, args, Acos, "Error in function arccos().", true);
}

void darctan(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // Trig is not used here because it would snap the radians; the threshold has to apply to the
    // degrees.
    SetReal(result, Snap(Degrees(static_cast<float>(std::atan(static_cast<double>(QBGF(args, 0)))))));
}

// Takes y first, as the C function does. The angle is not flipped for a downward y: (1, 1) leads
// to 45 degrees in darctan2, where point_direction from (0,0) to (1,1) answers 315.
float Atan2(TaggedValue* args) {
    const float y = QBGF(args, 0);
    const float x = QBGF(args, 1);
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}

void arctan2(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    SetReal(result, Snap(Atan2(args)));
}

void darctan2(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    SetReal(result, Snap(Degrees(Atan2(args))));
}

// ---------------------------------------------------------------------------------------------------------------
// Aggregates.

// The argument whose number is the largest (with smaller: the smallest) wins; equal numbers keep the earlier
// argument and a NaN never replaces the current choice.
template <bool Smaller, typename ArgAt>
void Choose(TaggedValue* result, int32_t count, ArgAt argAt) {
    // The result is released and overwritten before an argument is read, so it must hold a valid
    // value on entry and must not be one of the arguments. With no arguments the 0 stored here is
    // the answer.
    Value_Release(result);
    Value_InitReal(result, 0.0);
    if (count <= 0) return;
    if (count == 2) {
        // The common call, two reals, chosen without the general walk.
        const TaggedValue* a = argAt(0);
        const TaggedValue* b = argAt(1);
        if (a->kind == VALUE_REAL && b->kind == VALUE_REAL) {
            // The strict comparison follows the same rule as the loop below: a tie keeps the
            // first, and so does a NaN on either side.
            const bool second = Smaller ? b->real < a->real : b->real > a->real;
            Value_InitReal(result, second ? b->real : a->real);
            return;
        }
    }
    int32_t chosen = 0;
    // argAt yields the address of one value, which QBGR reads as an array of length one at index
    // 0. That lets the same loop serve adjacent values and arrays of pointers.
    double best = QBGR(argAt(0), 0);
    for (int32_t i = 1; i < count; ++i) {
        const double v = QBGR(argAt(i), 0);
        if (Smaller ? v < best : v > best) {
            chosen = i;
            best = v;
        }
    }
    // The chosen argument itself is assigned, not best, which is only its number as converted for
    // comparing.
    Value_Assign(result, argAt(chosen));
}

void max_(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Choose<false>(&result, argc, [args](int32_t i) { return &args[i]; });
}

void min_(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Choose<true>(&result, argc, [args](int32_t i) { return &args[i]; });
}

void mean(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    double sum = 0.0;
    for (int i = 0; i < argc; ++i) sum += QBGR(args, i);
    SetReal(result, argc > 0 ? sum / argc : 0.0);
}

// For an even count the upper of the two middle numbers.
void median(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    if (argc <= 0) {
        SetReal(result, 0.0);
        return;
    }
    // The numbers are copied out so that sorting leaves the argument array untouched.
    std::vector<double> numbers(static_cast<size_t>(argc));
    for (int i = 0; i < argc; ++i) numbers[static_cast<size_t>(i)] = QBGR(args, i);
    // Ascending, NaNs last: a strict order even when NaNs are present.
    std::sort(numbers.begin(), numbers.end(),
              [](double a, double b) { return std::isnan(b) ? !std::isnan(a) : a < b; });
    // For 1, 2, 3, 4 the index is 2 and the answer 3. NaNs count toward argc, so NaN, 1, 2 sorts
    // to 1, 2, NaN and gives 2.
    SetReal(result, numbers[static_cast<size_t>(argc / 2)]);
}

// ---------------------------------------------------------------------------------------------------------------
// Geometry.

void point_distance(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // The coordinates are narrowed to float before subtracting, so beyond 2^24 neighbouring whole
    // numbers can merge: 16777217 is read as 16777216.
    const float x1 = QBGF(args, 0), y1 = QBGF(args, 1), x2 = QBGF(args, 2), y2 = QBGF(args, 3);
    SetReal(result, Length2(x2 - x1, y2 - y1));
}

void point_distance_3d(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const float x1 = QBGF(args, 0), y1 = QBGF(args, 1), z1 = QBGF(args, 2);
    const float x2 = QBGF(args, 3), y2 = QBGF(args, 4), z2 = QBGF(args, 5);
    SetReal(result, Length3(x2 - x1, y2 - y1, z2 - z1));
}

void point_direction(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const float x1 = QBGF(args, 0), y1 = QBGF(args, 1), x2 = QBGF(args, 2), y2 = QBGF(args, 3);
    SetReal(result, PointDirection(x1, y1, x2, y2));
}

void lengthdir_x(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const float length = QBGF(args, 0);
    SetReal(result, LengthdirX(length, QBGF(args, 1)));
}

void lengthdir_y(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const float length = QBGF(args, 0);
    SetReal(result, LengthdirY(length, QBGF(args, 1)));
}

void dot_product_normalised(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const float x1 = QBGF(args, 0), y1 = QBGF(args, 1), x2 = QBGF(args, 2), y2 = QBGF(args, 3);
    // Dividing by both lengths leaves the cosine of the angle between the vectors: (3,4) with
    // itself gives 25 / (5 * 5) = 1. A zero vector makes this 0 / 0, which is NaN.
    SetReal(result, (x1 * x2 + y1 * y2) / (Length2(x1, y1) * Length2(x2, y2)));
}

void dot_product_3d_normalised(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const float x1 = QBGF(args, 0), y1 = QBGF(args, 1), z1 = QBGF(args, 2);
    const float x2 = QBGF(args, 3), y2 = QBGF(args, 4), z2 = QBGF(args, 5);
    SetReal(result, (x1 * x2 + y1 * y2 + z1 * z2) / (Length3(x1, y1, z1) * Length3(x2, y2, z2)));
}

// Positive when a lies counter-clockwise of b; -180 .. 180 for ordinary inputs.
void angle_difference(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const float a = QBGF(args, 0);
    const float b = QBGF(args, 1);
    // fmod keeps the dividend's sign, so its result lies between -360 and 360; adding 540, which
    // is 360 + 180, makes it positive for the second fmod.
    float d = std::fmod(a - b, 360.0f) + 540.0f;
    // For a = 10 and b = 350 the steps are -340, 200 and 20; for the reverse they are 340, 880,
    // 160 and -20. Exactly opposite angles give -180, not 180.
    d = std::fmod(d, 360.0f) - 180.0f;
    SetReal(result, d);
}

// ---------------------------------------------------------------------------------------------------------------
// The comparison epsilon.

void math_get_epsilon(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    SetReal(result, Value_Epsilon);
}

// Only 0 .. below 1 is taken (0 as 1e-11); anything else is ignored.
void math_set_epsilon(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const double e = QBGR(args, 0);
    // NaN fails the range test and leaves the epsilon as it was. Value_Epsilon is shared state, so
    // a new value stays in force for later readers, math_get_epsilon among them.
    if (e >= 0.0 && e < 1.0) Value_Epsilon = e == 0.0 ? 1e-11 : e;
}

// The number in each entry has to match what its routine reads: the fixed-count routines index
// args without looking at argc, so dot_product_3d, which reads up to index 5, needs 6. Routines
// that go by argc carry -1, except under the names max3 and min3, which fix it at 3.
constexpr std::array kMathBuiltins = {
    BuiltinSpec{"abs", abs_, 1},
    BuiltinSpec{"round", round_, 1},
    BuiltinSpec{"floor", floor_, 1},
    BuiltinSpec{"ceil", ceil_, 1},
    BuiltinSpec{"frac", frac, 1},
    BuiltinSpec{"sign", sign, 1},
    BuiltinSpec{"sqrt", sqrt_, 1},
    BuiltinSpec{"sqr", sqr, 1},
    BuiltinSpec{"exp", exp_, 1},
    BuiltinSpec{"ln", ln, 1},
    BuiltinSpec{"log10", log10_, 1},
    BuiltinSpec{"log2", log2_, 1},
    BuiltinSpec{"logn", logn, 2},
    BuiltinSpec{"power", power, 2},
    BuiltinSpec{"degtorad", degtorad, 1},
    BuiltinSpec{"radtodeg", radtodeg, 1},
    BuiltinSpec{"lerp", lerp, 3},
    BuiltinSpec{"clamp", clamp, 3},
    BuiltinSpec{"dot_product", dot_product, 4},
    BuiltinSpec{"dot_product_3d", dot_product_3d, 6},
    BuiltinSpec{"sin", TrigBuiltin<Sin>, 1},
    BuiltinSpec{"cos", TrigBuiltin<Cos>, 1},
    BuiltinSpec{"tan", TrigBuiltin<Tan>, 1},
    BuiltinSpec{"arcsin", arcsin, 1},
    BuiltinSpec{"arccos", arccos, 1},
    BuiltinSpec{"arctan", TrigBuiltin<Atan>, 1},
    BuiltinSpec{"arctan2", arctan2, 2},
    BuiltinSpec{"dsin", DegreeTrigBuiltin<Sin>, 1},
    BuiltinSpec{"dcos", DegreeTrigBuiltin<Cos>, 1},
    BuiltinSpec{"dtan", DegreeTrigBuiltin<Tan>, 1},
    BuiltinSpec{"darcsin", darcsin, 1},
    BuiltinSpec{"darccos", darccos, 1},
    BuiltinSpec{"darctan", darctan, 1},
    BuiltinSpec{"darctan2", darctan2, 2},
    BuiltinSpec{"max", max_, -1},
    BuiltinSpec{"min", min_, -1},
    BuiltinSpec{"max3", max_, 3},
    BuiltinSpec{"min3", min_, 3},
    BuiltinSpec{"mean", mean, -1},
    BuiltinSpec{"median", median, -1},
    BuiltinSpec{"point_distance", point_distance, 4},
    BuiltinSpec{"point_distance_3d", point_distance_3d, 6},
    BuiltinSpec{"point_direction", point_direction, 4},
    BuiltinSpec{"lengthdir_x", lengthdir_x, 2},
    BuiltinSpec{"lengthdir_y", lengthdir_y, 2},
    BuiltinSpec{"dot_product_normalised", dot_product_normalised, 4},
    BuiltinSpec{"dot_product_normalized", dot_product_normalised, 4},
    BuiltinSpec{"dot_product_3d_normalised", dot_product_3d_normalised, 6},
    BuiltinSpec{"dot_product_3d_normalized", dot_product_3d_normalised, 6},
    BuiltinSpec{"angle_difference", angle_difference, 2},
    BuiltinSpec{"math_get_epsilon", math_get_epsilon, 0},
    BuiltinSpec{"math_set_epsilon", math_set_epsilon, 1},
};

}  // namespace

// The span points into an array with static storage, so it stays valid for the whole run.
std::span<const BuiltinSpec> MathBuiltins() { return kMathBuiltins; }

// Sets plain double versions of some built-ins, in the order one, two and three reals. The names
// must match the table, and each version must give what its routine gives for reals, or the answer
// would depend on which of the two is used.
void Math_SetRealForms() {
    Function_SetRealForms("abs", Math_Abs, nullptr);
    Function_SetRealForms("floor", [](double x) { return std::floor(x); }, nullptr);
    Function_SetRealForms("ceil", [](double x) { return std::ceil(x); }, nullptr);
    Function_SetRealForms("sign", Math_Sign, nullptr);
    Function_SetRealForms("sqr", [](double x) { return x * x; }, nullptr);
    // Two reals, as the routines choose them: the first unless the second is strictly beyond it.
    Function_SetRealForms("max", nullptr, [](double a, double b) { return b > a ? b : a; });
    Function_SetRealForms("min", nullptr, [](double a, double b) { return b < a ? b : a; });
    Function_SetRealForms("clamp", nullptr, nullptr, Math_Clamp);
}

double Math_Abs(double x) { return std::fabs(x); }

double Math_Clamp(double x, double low, double high) {
    // The lower bound is applied first and the upper last, which is why the upper wins when they
    // cross: 5 with low 10 and high 3 is raised to 10 and then cut to 3. A NaN x fails both
    // comparisons and is returned.
    const double raised = low > x ? low : x;
    return high < raised ? high : raised;
}

// Uses the built-ins' snapping threshold but keeps the cosine in double precision, so its digits
// can differ from those of the cos built-in.
double Math_CosSnap(double x) {
    const double r = std::cos(x);
    return std::fabs(r) < static_cast<double>(kTrigSnap) ? 0.0 : r;
}

double Math_DegToRad(double x) { return x * kPi / 180.0; }

// The arguments are narrowed to float on purpose of agreement with the lengthdir_x built-in, which
// runs the same single-precision calculation.
double Math_LengthdirX(double length, double direction) {
    return LengthdirX(static_cast<float>(length), static_cast<float>(direction));
}

double Math_LengthdirY(double length, double direction) {
    return LengthdirY(static_cast<float>(length), static_cast<float>(direction));
}

double Math_PointDirection(double x1, double y1, double x2, double y2) {
    return PointDirection(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                          static_cast<float>(y2));
}

double Math_Sign(double x) {
    if (x > 0.0) return 1.0;
    if (x == 0.0) return 0.0;
    // Reached by negative numbers and also by NaN, which fails both comparisons above.
    return -1.0;
}

// Takes an array of pointers, so the values need not lie next to each other as they do for max_;
// the choice itself is the same.
void Math_Max(TaggedValue* result, int32_t count, TaggedValue** args) {
    Choose<false>(result, count, [args](int32_t i) { return args[i]; });
}

void Math_Min(TaggedValue* result, int32_t count, TaggedValue** args) {
    Choose<true>(result, count, [args](int32_t i) { return args[i]; });
}
