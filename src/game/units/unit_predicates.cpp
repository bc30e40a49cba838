#include "game/units/unit_predicates.h"

#include "core/game_code.h"
#include "core/with_iteration.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/units/unit_codes.h"
#include "game/utility/time_helpers.h"
#include "game_asset_indices.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

// The abstract placeholder units of the level build: ObjAbstractPred, ObjAbstractComp, ObjAbstractPrey.
constexpr int kAbstractUnits[] = {objects::ObjAbstractPred, objects::ObjAbstractComp, objects::ObjAbstractPrey};
// The not-set value of an empty history slot, and the history's length.
constexpr int kHistory = 8;

// answer(unit) with self the first instance that target selects, as a with-block that returns in its first
// round; none when target selects no instance.
template <typename Answer>
bool FirstInstance(kzl::Scope& s, const Value& target, const char* name, bool none, Answer answer) {
    CInstance* withSelf = s.self;
    CInstance* withOther = s.other;
    WithIterator it;
    bool result = none;
    if (With_Begin(&it, &withSelf, &withOther, Value_GetInt32(target.Raw())) > 0) {
        kzl::Scope unit(withSelf, withOther, name);
        result = answer(unit);
    }
    With_End(&it, &withSelf, &withOther);
    return result;
}

// Cell [row, column] of the position history.
int32_t PathCell(int row, int64_t column) { return row * ARRAY_INDEX_STRIDE + static_cast<int32_t>(column); }

}  // namespace

TaggedValue& kzl_Script_IsAbstractUnit(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_IsAbstractUnit");
    const Value object = Argument(argc, args, 0);
    for (int abstract : kAbstractUnits) {
        if (object == abstract) return Return(result, 1);
    }
    return Return(result, 0);
}

// The tutorial never plays by itself, whatever the settings.
TaggedValue& kzl_Script_IsAutoPlayer(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_IsAutoPlayer");
    if (Value(s.Global(var::IsGameTrainMode))) return Return(result, 0);
    const bool idle = Value(s.Global(var::CfgIdlePlay)) && kzl::CallScript(s, kzl_Script_AlarmExpired, unit::kIdleAlarm);
    return Return(result, idle ? 1 : 0);
}

TaggedValue& kzl_Script_IsHighVitals(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_IsHighVitals");
    const Value level = Argument(argc, args, 1);
    const bool high = FirstInstance(s, Argument(argc, args, 0), "kzl_Script_IsHighVitals", false, [&](kzl::Scope& u) {
        return u.Self(var::_VitalHealth) > level && u.Self(var::_VitalFood) > level &&
               u.Self(var::_VitalHydration) > level;
    });
    return Return(result, high ? 1 : 0);
}

TaggedValue& kzl_Script_IsLowVitals(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_IsLowVitals");
    const Value level = Argument(argc, args, 1);
    const bool low = FirstInstance(s, Argument(argc, args, 0), "kzl_Script_IsLowVitals", false, [&](kzl::Scope& u) {
        return u.Self(var::_VitalHealth) <= level || u.Self(var::_VitalFood) <= level ||
               u.Self(var::_VitalHydration) <= level;
    });
    return Return(result, low ? 1 : 0);
}

// A unit that is not there cannot move either.
TaggedValue& kzl_Script_IsImmovable(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_IsImmovable");
    const bool immovable = FirstInstance(s, Argument(argc, args, 0), "kzl_Script_IsImmovable", true, [](kzl::Scope& u) {
        return u.Self(var::_XSpeed) == 0 && u.Self(var::_YSpeed) == 0;
    });
    return Return(result, immovable ? 1 : 0);
}

TaggedValue& kzl_Script_IsPortalOpen(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_IsPortalOpen");
    const bool open = FirstInstance(s, s.Global(var::PlayerInst), "kzl_Script_IsPortalOpen", false, [](kzl::Scope& u) {
        return u.Self(var::_PlayerScore) >= u.Global(var::LevelExitScoreRequired) &&
               u.Global(var::LevelExitKeysCount) >= u.Global(var::LevelExitKeysRequired);
    });
    return Return(result, open ? 1 : 0);
}

// The box of 2 dx by 2 dy around the running unit, edges included; the unit itself is never close by.
TaggedValue& kzl_Script_IsUnitCloseby(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_IsUnitCloseby");
    const Value unit = Argument(argc, args, 0);
    if (!fn::instance_exists(s, unit)) return Return(result, 0);
    const int32_t u = Value_GetInt32(unit.Raw());
    if (kzl::TargetVar(u, builtin_var::id) == s.Var(builtin_var::id)) return Return(result, 0);
    const Value dx = fn::abs(s, s.Var(builtin_var::x) - kzl::TargetVar(u, builtin_var::x));
    const Value dy = fn::abs(s, s.Var(builtin_var::y) - kzl::TargetVar(u, builtin_var::y));
    return Return(result, dx - Argument(argc, args, 1) <= 0 && dy - Argument(argc, args, 2) <= 0 ? 1 : 0);
}

// Records the position in the ring of 8 and finds two slot pairs two places apart that hold the same position,
// the trace of a unit stepping back and forth between two cells. Pairs across the ring's end are not compared.
// Emptying the first two slots of the second pair breaks the pattern, so the next call does not report the same
// oscillation at once.
TaggedValue& kzl_Script_IsUnitOscillating(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_IsUnitOscillating");
    kzl::Slot path = s.Self(var::_PathArr);
    const int64_t index = Value(s.Self(var::_PathIndex)).Int64();
    path.SetElement(PathCell(0, index), Argument(argc, args, 0));
    path.SetElement(PathCell(1, index), Argument(argc, args, 1));
    s.Self(var::_PathIndex) = Value(s.Self(var::_PathIndex)) + 1;
    if (s.Self(var::_PathIndex) >= kHistory) s.Self(var::_PathIndex) = 0;
    auto cell = [&](int row, int column) { return kzl::Element(Value(path), PathCell(row, column)); };
    int matches = 0;
    for (int i = 0; i < kHistory - 2; ++i) {
        const int j = i + 2;
        if (cell(0, i) == unit::kNotSet || cell(0, j) == unit::kNotSet) continue;
        if (!(cell(0, j) == cell(0, i) && cell(1, j) == cell(1, i))) continue;
        if (++matches == 2) {
            for (int k = i; k < j; ++k) {
                path.SetElement(PathCell(0, k), unit::kNotSet);
                path.SetElement(PathCell(1, k), unit::kNotSet);
            }
            return Return(result, 1);
        }
    }
    return Return(result, 0);
}

TaggedValue& kzl_Script_ResetPathArr(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_ResetPathArr");
    kzl::Slot path = s.Self(var::_PathArr);
    for (int i = 0; i < kHistory; ++i) {
        path.SetElement(PathCell(0, i), unit::kNotSet);
        path.SetElement(PathCell(1, i), unit::kNotSet);
    }
    s.Self(var::_PathIndex) = 0;
    return Return(result, 0);
}
