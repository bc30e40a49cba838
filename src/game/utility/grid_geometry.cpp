#include "game/utility/grid_geometry.h"

#include <cstdint>
#include <utility>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/utility/random_helpers.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

constexpr int64_t kCell = 32;
// The limits of a rectangle's corner when none are given, and the answer for a target too far to measure.
constexpr double kFar = 2147000000;
// The game's coordinate that is not set.
constexpr double kUnset = 999999999;

// Directions of the escape search.
constexpr int kRight = 1;
constexpr int kLeft = 2;
constexpr int kUp = 3;

// Two numbers as a new array.
Value Pair(const Value& a, const Value& b) {
    Value pair;
    kzl::SetElement(pair, 0, a);
    kzl::SetElement(pair, 1, b);
    return pair;
}

}  // namespace

// Truncated towards zero, then integer-divided by 32 towards zero: negative coordinates move towards zero too.
TaggedValue& kzl_Script_SnapTile(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_SnapTile");
    Return(result, 0);
    const int64_t n = Value(Argument(argc, args, 0).Real()).Int64();
    return Return(result, static_cast<double>(n / kCell * kCell));
}

// The nearest multiple of 32, a half going up, from -16 upwards; below that the truncation works towards zero.
TaggedValue& kzl_Script_SmartSnapTile(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_SmartSnapTile");
    Return(result, 0);
    const int64_t n = (Argument(argc, args, 0) + 16).Int64();
    return Return(result, fn::round(s, static_cast<double>(n / kCell * kCell)));
}

// [x, y, width, height, least x, least y, greatest x, greatest y]; the limits are read only when the count shows
// them, and bound the corner alone.
TaggedValue& kzl_Script_RectCreate(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                   TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_RectCreate");
    Return(result, 0);
    Value rect;
    for (int32_t i = 0; i < 8; ++i) kzl::SetElement(rect, i, 0);
    const double defaults[] = {-kFar, -kFar, kFar, kFar};
    for (int32_t i = 4; i < 8; ++i) {
        kzl::SetElement(rect, i, defaults[i - 4]);
        if (argc > i) kzl::SetElement(rect, i, Argument(argc, args, i));
    }
    kzl::SetElement(rect, 2, Argument(argc, args, 2));
    kzl::SetElement(rect, 3, Argument(argc, args, 3));
    return Return(result,
                  kzl::CallScript(s, kzl_Script_RectOffset, rect, Argument(argc, args, 0), Argument(argc, args, 1)));
}

// Writes through the script's own reference: a rectangle the caller keeps in a variable is copied on the first
// write, and the caller's keeps its old corner.
TaggedValue& kzl_Script_RectOffset(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                   TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_RectOffset");
    Return(result, 0);
    Value rect = Argument(argc, args, 0);
    kzl::SetElement(rect, 0, fn::clamp(s, Argument(argc, args, 1), kzl::Element(rect, 4), kzl::Element(rect, 6)));
    kzl::SetElement(rect, 1, fn::clamp(s, Argument(argc, args, 2), kzl::Element(rect, 5), kzl::Element(rect, 7)));
    return Return(result, rect);
}

// A target whose position lies outside the spans around the caller is too far without the costlier test. The
// difference is compared with the epsilon's value under the epsilon tolerance, so it must exceed twice the epsilon.
TaggedValue& kzl_Script_DistanceToObject(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_DistanceToObject");
    Return(result, 0);
    const Value target = Argument(argc, args, 0);
    const int32_t targetId = Value_GetInt32(target.Raw());
    const Value dx = fn::abs(s, s.Var(builtin_var::x) - kzl::TargetVar(targetId, builtin_var::x));
    if (dx - Argument(argc, args, 1) > fn::math_get_epsilon(s)) return Return(result, kFar);
    const Value dy = fn::abs(s, s.Var(builtin_var::y) - kzl::TargetVar(targetId, builtin_var::y));
    if (dy - Argument(argc, args, 2) > fn::math_get_epsilon(s)) return Return(result, kFar);
    return Return(result, fn::distance_to_object(s, target));
}

// From the start cell, the first of the four directions in shuffled order whose target cell (one cell plus the
// extra distance away, kept within the room across and the stage down) is reached by a line that meets no
// instance of the object. A target the clamp brings back onto the start is passed over untested. Every call makes
// exactly four IR draws.
TaggedValue& kzl_Script_IsLineOfSight(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_IsLineOfSight");
    Return(result, 0);
    const Value extraX = Argument(argc, args, 2);
    const Value extraY = Argument(argc, args, 3);
    const Value object = Argument(argc, args, 4);
    const Value lastColumn = s.Var(builtin_var::room_width) - 32;
    const Value top = s.Global(var::StageTop);
    const Value bottom = s.Global(var::StageBottom);
    const Value sx = fn::clamp(s, kzl::CallScript(s, kzl_Script_SnapTile, Argument(argc, args, 0)), 0, lastColumn);
    const Value sy = fn::clamp(s, kzl::CallScript(s, kzl_Script_SnapTile, Argument(argc, args, 1)), top, bottom);
    Value target = Pair(kUnset, kUnset);
    int order[] = {0, 1, 2, 3, 4};
    for (int i = 1; i <= 4; ++i) {
        const int k = static_cast<int>(kzl::CallScript(s, kzl_Script_IR, 1, 4).Int64());
        if (k != i) std::swap(order[i], order[k]);
    }
    for (int i = 1; i <= 4; ++i) {
        Value tx = sx;
        Value ty = sy;
        switch (order[i]) {
            case kRight: tx = fn::clamp(s, sx + 32 + extraX, 0, lastColumn); break;
            case kLeft: tx = fn::clamp(s, sx - 32 - extraX, 0, lastColumn); break;
            case kUp: ty = fn::clamp(s, sy - 32 - extraY, top, bottom); break;
            default: ty = fn::clamp(s, sy + 32 + extraY, top, bottom); break;  // down (4)
        }
        if (tx == sx && ty == sy) continue;
        if (fn::collision_line(s, sx, sy, tx, ty, object, 0, 1) == kNoone) {
            target = Pair(tx, ty);
            break;
        }
    }
    return Return(result, target);
}

// Codes dx + 256 * dy of the offsets of a square spiral from the centre: right, then each ring down, left, up and
// right, stepping out at its top-right corner. min(a, b) squared codes, a count that is no whole number run up to
// the next; none at all leaves the result real 0. Arguments 0, 3 and 4 take no part.
TaggedValue& kzl_Script_GetSpiralArray(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_GetSpiralArray");
    Return(result, 0);
    const Value n = fn::min(s, Argument(argc, args, 1), Argument(argc, args, 2));
    const Value count = n * n;
    Value spiral = 0;
    int64_t x = 0, y = 0, dx = 0, dy = -1;
    for (int32_t i = 0; Value(i) < count; ++i) {
        kzl::SetElement(spiral, i, static_cast<double>(x + 256 * y));
        if (x == y || (x < 0 && x == -y) || (x > 0 && x == 1 - y)) {
            const int64_t turned = -dy;
            dy = dx;
            dx = turned;
        }
        x += dx;
        y += dy;
    }
    return Return(result, spiral);
}
