#include "game/utility/logic_helpers.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/shell/game_log.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

TaggedValue& kzl_Script_Iff(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_Iff");
    return Return(result, Argument(argc, args, Argument(argc, args, 0) ? 1 : 2));
}

// A number within the epsilon of a whole number counts as whole.
TaggedValue& kzl_Script_IsDecimal(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                  TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_IsDecimal");
    const Value x = Argument(argc, args, 0);
    return Return(result, x - fn::round(s, x) != 0 ? 1 : 0);
}

// IsEven answers a real, IsOdd the lowest bit as a 64-bit integer value; both truncate towards zero first.
TaggedValue& kzl_Script_IsEven(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_IsEven");
    return Return(result, (Argument(argc, args, 0).Int64() & 1) == 0 ? 1 : 0);
}

TaggedValue& kzl_Script_IsOdd(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_IsOdd");
    return Return(result, Value::Int64(Argument(argc, args, 0).Int64() & 1));
}

// Both bounds inclusive within the epsilon; the upper bound is not looked at below the lower one.
TaggedValue& kzl_Script_IsWithinRange(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_IsWithinRange");
    const Value x = Argument(argc, args, 0);
    if (x < Argument(argc, args, 1)) return Return(result, 0);
    return Return(result, x > Argument(argc, args, 2) ? 0 : 1);
}

// The remainder with the sign of the numerator; a zero operand gives 0 and a debug line instead.
TaggedValue& kzl_Script_GetMod(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_GetMod");
    const Value numerator = Argument(argc, args, 0);
    const Value denominator = Argument(argc, args, 1);
    if (numerator == 0) {
        kzl::CallScript(s, kzl_Script_DLog, "WRN @GetMod() Numerator is 0");
        return Return(result, 0);
    }
    if (denominator == 0) {
        kzl::CallScript(s, kzl_Script_DLog, "WRN @GetMod() Denominator is 0");
        return Return(result, 0);
    }
    return Return(result, numerator % denominator);
}

// Any value outside [minimum, maximum] resets to the minimum.
TaggedValue& kzl_Script_WrapAround(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                   TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_WrapAround");
    const Value x = Argument(argc, args, 0);
    const Value minimum = Argument(argc, args, 1);
    if (x < minimum || x > Argument(argc, args, 2)) return Return(result, minimum);
    return Return(result, x);
}

// The eight-way step of an angle: each sector runs from its direction to 45 degrees past it; angles below 0 or
// from 360 on step right.
TaggedValue& kzl_Script_GetVectorFromAngle(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                           TaggedValue** args) {
    struct Sector {
        int below;
        int dx, dy;
    };
    static constexpr Sector kSectors[] = {{45, 1, 0},   {90, 1, -1},  {135, 0, -1}, {180, -1, -1},
                                          {225, -1, 0}, {270, -1, 1}, {315, 0, 1},  {360, 1, 1}};
    kzl::Scope s(self, other, "kzl_Script_GetVectorFromAngle");
    const Value angle = Argument(argc, args, 0);
    int dx = 1;
    int dy = 0;
    for (const Sector& sector : kSectors) {
        if (angle < sector.below) {
            dx = sector.dx;
            dy = sector.dy;
            break;
        }
    }
    Value step;
    kzl::SetElement(step, 0, dx);
    kzl::SetElement(step, 1, dy);
    return Return(result, step);
}

// Screen y grows downwards, so the angle grows counter-clockwise as seen on screen; the result lies in [0, 360).
TaggedValue& kzl_Script_GetAngleBetween2Points(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                               TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_GetAngleBetween2Points");
    const Value dy = Argument(argc, args, 1) - Argument(argc, args, 3);
    const Value dx = Argument(argc, args, 2) - Argument(argc, args, 0);
    Value angle = fn::arctan2(s, dy, dx) * 180 / 3.14159265358979;
    if (angle < 0) angle += 360;
    return Return(result, angle);
}

// y at x of the line through two points; a vertical line yields its first point's y.
TaggedValue& kzl_Script_GetLineFunctionY(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_GetLineFunctionY");
    const Value x1 = Argument(argc, args, 0);
    const Value y1 = Argument(argc, args, 1);
    const Value x2 = Argument(argc, args, 2);
    if (x1 == x2) return Return(result, y1);
    const Value slope = (y1 - Argument(argc, args, 3)) / (x1 - x2);
    const Value intercept = y1 - slope * x1;
    return Return(result, slope * Argument(argc, args, 4) + intercept);
}

// Points [x0, y0, x1, y1, ...] in order of x; the first piece that holds x answers. An odd element count makes the
// last piece read past the end, which raises the array index error.
TaggedValue& kzl_Script_GetPieceLinearY(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_GetPieceLinearY");
    const Value points = Argument(argc, args, 0);
    const Value x = Argument(argc, args, 1);
    const Value n = fn::array_length_1d(s, points);
    for (int32_t i = 0; Value(i) < n - 2; i += 2) {
        const Value x1 = kzl::Element(points, i);
        const Value y1 = kzl::Element(points, i + 1);
        const Value x2 = kzl::Element(points, i + 2);
        const Value y2 = kzl::Element(points, i + 3);
        if (x < x1 || x > x2) continue;
        if (x == x1) return Return(result, y1);
        if (x == x2) return Return(result, y2);
        return Return(result, kzl::CallScript(s, kzl_Script_GetLineFunctionY, x1, y1, x2, y2, x));
    }
    kzl::CallScript(s, kzl_Script_WLog, "GetPieceLinearY failed to find X wiyhin the segment: X=", x);
    return Return(result, -1);
}

// Turns towards the target by at most factor degrees, most when the target is 90 degrees away.
TaggedValue& kzl_Script_smooth_direction(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_smooth_direction");
    const Value current = Argument(argc, args, 0);
    const Value turn = Argument(argc, args, 1) - current;
    return Return(result, current + fn::sin(s, fn::degtorad(s, turn)) * Argument(argc, args, 2));
}
