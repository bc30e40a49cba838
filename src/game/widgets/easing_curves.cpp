/*
 * Computes easing values from a curve number and a time. Curve holds the formulas and is reached
 * through ease_in, which takes (curve, t); get_ease takes the two the other way round, (t, curve),
 * and calls ease_in as a script, turning a negative number into the mirrored curve. No state is
 * kept between calls, and t is not clamped, so a t outside 0 to 1 simply extends the formula.
 */
#include "game/widgets/easing_curves.h"

#include "core/game_code.h"
#include "game/game_builtins.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

// Every curve runs from the start 0 by the change 1.
constexpr double kEaseStart = 0;
constexpr double kEaseChange = 1;
constexpr double kEaseHalfPi = 1.5707963267949;
constexpr double kEasePi = 3.14159265358979;
constexpr double kEaseTwoPi = 6.28318530717959;

Value Eased(const Value& shape) { return Value(kEaseChange) * shape + kEaseStart; }

// The curve's value at t, the number compared with 0 to 14 in turn as the script compares: a number within the
// run's epsilon of a whole one is that curve. The polynomials go term by term from the first, as written.
Value Curve(kzl::Scope& s, const Value& curve, const Value& t) {
    const Value ts = t * t;
    const Value tc = ts * t;
    if (curve == 0) return t;
    if (curve == 1) return Eased(t * t);
    if (curve == 2) return Eased(t * t * t);
    if (curve == 3) return Eased(t * t * t * t);
    if (curve == 4) return Eased(t * t * t * t * t);
    if (curve == 5) return Eased(fn::sin(s, t * kEaseHalfPi));
    // At t = 0 this is 2 to the power -10, 0.0009765625, so the curve starts slightly above 0; at
    // t = 1 it is 1.
    if (curve == 6) return Eased(fn::power(s, 2, Value(10) * (t - 1)));
    if (curve == 7) {
        // The coefficients add up to 1, which makes the curve end at 1 for t = 1; a change to one
        // has to be balanced by the others.
        return Eased(Value(59.9425) * tc * ts - Value(177.43) * ts * ts + Value(191.88) * tc - Value(91.19) * ts +
                     Value(17.7975) * t);
    }
    if (curve == 8) {
        return Eased(Value(56) * tc * ts - Value(175) * ts * ts + Value(200) * tc - Value(100) * ts + Value(20) * t);
    }
    // Below 0 while t is between 0 and about 0.63 (1.70158 / 2.70158): t = 0.5 gives 0.25 *
    // -0.35079, about -0.088.
    if (curve == 9) return Eased(t * t * (Value(2.70158) * t - 1.70158));
    if (curve == 10) return Eased(fn::power(s, fn::sin(s, Value(kEasePi) * t / 2), 2));
    if (curve == 11) {
        return Eased((Value(1) - fn::cos(s, (Value(1) - fn::cos(s, Value(kEasePi) * t)) * 0.5 * kEasePi)) * 0.5);
    }
    if (curve == 12) {
        return Eased(Value(8) * tc * ts - Value(20) * ts * ts + Value(12) * tc + Value(2) * ts - t);
    }
    // One full cosine turn, so the value peaks at 1 for t = 0.5 and is back at 0 for t = 1.
    if (curve == 13) return Eased((Value(1) - fn::cos(s, Value(kEaseTwoPi) * t)) * 0.5);
    if (curve == 14) {
        return Eased((Value(1) - fn::cos(s, (Value(1) - fn::cos(s, Value(kEaseTwoPi) * t)) * 0.5 * kEasePi)) * 0.5);
    }
    // A number between two curves, such as 2.5, ends here too; it is not rounded.
    return Value(0);
}

}  // namespace

TaggedValue& kzl_Script_ease_in(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_ease_in");
    return Return(result, Curve(s, Argument(argc, args, 0), Argument(argc, args, 1)));
}

TaggedValue& kzl_Script_get_ease(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                 TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_get_ease");
    const Value t = Argument(argc, args, 0);
    const Value curve = Argument(argc, args, 1);
    if (curve >= 0) return Return(result, kzl::CallScript(s, kzl_Script_ease_in, curve, t));
    // Curve -1 at t = 0.3 gives 1 - 0.7 * 0.7 = 0.51. An unknown number such as -2.5 gives 1 - 0 =
    // 1.
    return Return(result, Value(1) - kzl::CallScript(s, kzl_Script_ease_in, fn::abs(s, curve), Value(1) - t));
}
