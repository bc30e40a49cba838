#include "game/units/unit_animation.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/units/unit_codes.h"
#include "game/utility/random_helpers.h"

using kzl::Value;

namespace {

// _ImageShiftDir when no turning pose runs.
constexpr double kNoPose = 999999999;
// The calls a turning pose counts down from; the last one ends it.
constexpr int kPoseCalls = 12;

void ChooseRange(kzl::Scope& s, var::Slot start, var::Slot end) {
    s.Self(var::_ImageIndexStart) = s.Self(start);
    s.Self(var::_ImageIndexEnd) = s.Self(end);
}

void FaceLeft(kzl::Scope& s) { s.Self(var::_ImageXFlip) = Value(0) - fn::abs(s, s.Self(var::_ImageXFlip)); }
void FaceRight(kzl::Scope& s) { s.Self(var::_ImageXFlip) = fn::abs(s, s.Self(var::_ImageXFlip)); }

// Sectors of a direction in degrees, as the turning pose tests them.
bool Rightwards(const Value& d) { return (d >= 0 && d <= 45) || (d >= 315 && d <= 360); }
bool Leftwards(const Value& d) { return d >= 135 && d <= 225; }
bool Upwards(const Value& d) { return d > 45 && d < 135; }
bool Downwards(const Value& d) { return d > 225 && d < 315; }

// Travel and flight: the direction of the speeds' signs, a pose when the unit reverses, the facing and the range.
// Answers the direction to record.
Value Travel(kzl::Scope& s) {
    Value d = fn::point_direction(s, 0, 0, fn::sign(s, s.Var(builtin_var::hspeed)),
                                  fn::sign(s, s.Var(builtin_var::vspeed)));
    if (d != s.Self(var::_Dir) && s.Self(var::_ImageShiftDir) == kNoPose) {
        const Value before = s.Self(var::_Dir);
        s.Self(var::_ImageShiftCount) = kPoseCalls;
        // During a horizontal reversal the unit keeps facing the old way.
        if (Rightwards(d) && Leftwards(before)) {
            s.Self(var::_ImageShiftDir) = 90;
            FaceLeft(s);
        } else if (Leftwards(d) && Rightwards(before)) {
            s.Self(var::_ImageShiftDir) = 90;
            FaceRight(s);
        } else if ((Upwards(d) && Downwards(before)) || (Downwards(d) && Upwards(before))) {
            s.Self(var::_ImageShiftDir) = 0;
        } else {
            s.Self(var::_ImageShiftCount) = 0;
            s.Self(var::_ImageShiftDir) = kNoPose;
        }
    }
    s.Self(var::_ImageShiftCount) = fn::clamp(s, Value(s.Self(var::_ImageShiftCount)) - 1, 0, 2147000000);
    if (s.Self(var::_ImageShiftDir) != kNoPose) {
        if (s.Self(var::_ImageShiftCount) > 0) {
            d = s.Self(var::_ImageShiftDir);
        } else {
            s.Self(var::_ImageShiftDir) = kNoPose;
        }
    }
    if (d != 90 && d != 270) {
        if (d > 90 && d < 270) {
            FaceLeft(s);
        } else {
            FaceRight(s);
        }
    }
    // The down sector ends at 314, one short of the pose's.
    if (d > 45 && d < 135) {
        ChooseRange(s, var::_ImageUpStart, var::_ImageUpEnd);
    } else if (d > 225 && d < 314) {
        ChooseRange(s, var::_ImageDnStart, var::_ImageDnEnd);
    } else {
        ChooseRange(s, var::_ImageMoveStart, var::_ImageMoveEnd);
    }
    return d;
}

// Rest once the first fifth of the inactive time is over (frame frozen), else the attack range played about
// twice over that time. Answers the divisor.
Value AttackOrRest(kzl::Scope& s) {
    const Value countStart = s.Self(var::_InactiveCountStart);
    if (!(s.Self(var::_InactiveCount) > countStart - Value(0.8) * s.Var(builtin_var::room_speed))) {
        ChooseRange(s, var::_ImageRestStart, var::_ImageRestEnd);
        return 0;
    }
    ChooseRange(s, var::_ImageAttackStart, var::_ImageAttackEnd);
    const Value span = fn::abs(s, Value(s.Self(var::_ImageAttackEnd)) - s.Self(var::_ImageAttackStart));
    const int64_t steps = fn::max(s, span * 2, 1).Int64();
    return Value::Int64(countStart.Int64() / steps);
}

// Towards the collision partner while it exists and stands to one side; d takes the direction faced.
void FacePartner(kzl::Scope& s, Value& d) {
    const Value partner = Value::Int64(Value(s.Self(var::_CollisionInst)).Int64());
    if (!fn::instance_exists(s, partner)) return;
    const Value ox = kzl::TargetVar(static_cast<int32_t>(partner.Int64()), builtin_var::x);
    const Value x = s.Var(builtin_var::x);
    if (x > ox) {
        FaceLeft(s);
        d = 180;
    } else if (x < ox) {
        FaceRight(s);
        d = 0;
    }
}

// Inactive units: sleep frames for sleepers, else attack or rest facing the partner. Answers the divisor; d
// takes the direction faced.
Value Inactive(kzl::Scope& s, Value& d) {
    const Value anim = s.Self(var::_InactiveAnim);
    const Value speed = s.Self(var::_ImageSpeed);
    const bool sleeper = (Value(s.Self(var::_Cat)).Int64() & 4) != 0;
    if (anim == 1) {
        const Value twoThirds = Value::Int64((s.Var(builtin_var::room_speed) * 2).Int64() / 3);
        if (sleeper && s.Self(var::_InactiveCount) < Value(s.Self(var::_InactiveCountStart)) - twoThirds) {
            ChooseRange(s, var::_ImageSleepStart, var::_ImageSleepEnd);
            return speed * 2;
        }
        const Value divisor = AttackOrRest(s);
        FacePartner(s, d);
        return divisor;
    }
    if (anim == 2) {
        if (sleeper) {
            ChooseRange(s, var::_ImageSleepStart, var::_ImageSleepEnd);
            return speed * 2;
        }
        const Value divisor = AttackOrRest(s);
        // A timid unit looks away from its partner in 300 of every 1000 game steps.
        if (!(s.Self(var::_AggressivePerc) <= 20 &&
              kzl::CallScript(s, kzl_Script_GetSemiRandomNumber, 1000) >= 700)) {
            FacePartner(s, d);
        }
        return divisor;
    }
    ChooseRange(s, var::_ImageRestStart, var::_ImageRestEnd);
    return 0;
}

}  // namespace

// A unit that has just left MOVE chooses no range until its state is set again: it keeps the frames it moved with.
TaggedValue& kzl_Script_GetValidImageIndex(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                           TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_GetValidImageIndex");
    Value f = kzl::Argument(argc, args, 0);
    Value divisor = s.Self(var::_ImageSpeed);
    if (s.Self(var::_ImageAnimated) != 0) {
        const Value state = s.Self(var::_UState);
        Value d = s.Self(var::_Dir);
        if (!(s.Self(var::_PState) == unit::kMove && state != unit::kMove)) {
            if (state == unit::kSleep) {
                ChooseRange(s, var::_ImageSleepStart, var::_ImageSleepEnd);
                divisor = divisor * 4;
            } else if (state == unit::kMove || state == unit::kFly) {
                d = Travel(s);
            } else if (state == unit::kInactive) {
                divisor = Inactive(s, d);
            } else {
                ChooseRange(s, var::_ImageRestStart, var::_ImageRestEnd);
                divisor = divisor * 2;
            }
        }
        s.Self(var::_Dir) = d;
    }
    if (divisor != 0 && Value(s.Global(var::RoomHeartBeat)) % divisor == 0) f += 1;
    if (f < s.Self(var::_ImageIndexStart) || f > s.Self(var::_ImageIndexEnd)) f = s.Self(var::_ImageIndexStart);
    return kzl::Return(result, fn::clamp(s, f, 0, s.Var(builtin_var::image_number) - 1));
}
