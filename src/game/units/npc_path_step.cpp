#include "game/units/npc_path_step.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/pathfinding/path_finder_grid.h"
#include "game/shell/game_log.h"
#include "game/units/behaviour_programme.h"
#include "game/units/move_weights.h"
#include "game/units/searched_path_step.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_member.h"
#include "game/units/unit_nests.h"
#include "game/units/unit_predicates.h"
#include "game/units/unit_processes.h"
#include "game/units/unit_stats.h"
#include "game/utility/grid_geometry.h"
#include "game/utility/text_helpers.h"
#include "game/utility/view_geometry.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

// Vitals at or below this slow a fast unit by one class.
constexpr int kLowVitalsLevel = 20;
// Slowed-motion seconds above this hold a moving unit at SPEED_SLUG; up to it, one class slower.
constexpr int kSlugSlowDown = 2;
// While the player's animal is doomed every unit moves at this fraction of its class.
constexpr int kDoomedDivisor = 4;

// The board cell of a pixel coordinate: truncated, then divided with the fraction dropped.
Value StepCell(const Value& pixels) { return Value::Int64(pixels.Int64() / unit::kCell); }

void StopUnit(kzl::Scope& s) { s.SetVar(builtin_var::speed, 0); }

// The long target is dropped and the unit's next turn pushed back a whole period, so it does not retry at once.
void GiveUpTarget(kzl::Scope& s) {
    StopUnit(s);
    kzl::CallScript(s, kzl_Script_SetUnitLTarget, unit::kNotSet, unit::kNotSet);
    kzl::CallScript(s, kzl_Script_ForceSynchCount, s.Self(var::_SynchCountMax));
}

// The first of the spiral's core cells around the wanted point (each offset from the point as given) whose cell,
// once held within the view's columns and the stage's rows, is on the board and no wall; else the unit's own cell.
void SettleLongTarget(kzl::Scope& s, const Value& wantedX, const Value& wantedY) {
    const Value board = s.Global(var::BlockGrid);
    const Value spiral = s.Global(var::SpiralArr);
    const int64_t core = Value(s.Global(var::SpiralMaxCore)).Int64();
    const Value left = kzl::CallScript(s, kzl_Script_VX, 0);
    const Value lastColumn = kzl::CallScript(s, kzl_Script_VXW, 0) - unit::kCell;
    const Value top = s.Global(var::StageTop);
    const Value bottom = s.Global(var::StageBottom);
    for (int32_t i = 0; i < core; ++i) {
        Value x = wantedX + kzl::Element(spiral, i * ARRAY_INDEX_STRIDE) * unit::kCell;
        Value y = wantedY + kzl::Element(spiral, i * ARRAY_INDEX_STRIDE + 1) * unit::kCell;
        if (x < left) {
            x = left;
        } else if (x > lastColumn) {
            x = lastColumn;
        }
        if (y < top) {
            y = top;
        } else if (y > bottom) {
            y = bottom;
        }
        const Value column = StepCell(x);
        const Value row = StepCell(y);
        if (kzl::CallScript(s, kzl_Script_path_finder_grid_in_bounds, board, column, row) &&
            fn::ds_grid_get(s, board, column, row) != move_weights::kBlockWall) {
            kzl::CallScript(s, kzl_Script_SetUnitLTarget, x, y);
            return;
        }
    }
    kzl::CallScript(s, kzl_Script_SetUnitLTarget, s.Var(builtin_var::x), s.Var(builtin_var::y));
}

Value Downgrade(kzl::Scope& s, var::Slot speed) {
    return kzl::CallScript(s, kzl_Script_GetUnitSpeedDowngrade, s.Self(speed));
}

// A slowed class holds at SPEED_SLUG, except that a unit whose class is 0 on an axis stays still on it.
Value Slug(kzl::Scope& s, var::Slot speed) {
    return Value(s.Self(speed)) > 0 ? Value(s.Global(var::SPEED_SLUG)) : Value(s.Self(speed));
}

// The direction times the speed class for each axis, the first rule that applies choosing the class.
void ApplySpeedClass(kzl::Scope& s) {
    Value sx = s.Self(var::_XSpeed);
    Value sy = s.Self(var::_YSpeed);
    const Value slowDown = s.Self(var::_SignalMotionSlowDown);
    if (kzl::Member(s.Global(var::PlayerInst), var::_PlayerIsDoomed)) {
        sx = sx / kDoomedDivisor;
        sy = sy / kDoomedDivisor;
    } else if (slowDown <= 0) {
        if (kzl::CallScript(s, kzl_Script_IsLowVitals, s.Var(builtin_var::id), kLowVitalsLevel) &&
            sx > s.Global(var::SPEED_SLOW)) {
            sx = Downgrade(s, var::_XSpeed);
            sy = Downgrade(s, var::_YSpeed);
        }
    } else if (slowDown > kSlugSlowDown) {
        sx = Slug(s, var::_XSpeed);
        sy = Slug(s, var::_YSpeed);
    } else {
        sx = Downgrade(s, var::_XSpeed);
        sy = Downgrade(s, var::_YSpeed);
    }
    s.SetVar(builtin_var::hspeed, s.Var(builtin_var::hspeed) * sx);
    s.SetVar(builtin_var::vspeed, s.Var(builtin_var::vspeed) * sy);
}

}  // namespace

TaggedValue& kzl_Script_UnitStepNPCSpeed(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_UnitStepNPCSpeed");
    const Value wantedX = Argument(argc, args, 0);
    const Value wantedY = Argument(argc, args, 1);
    s.Self(var::fId) = Value("@UnitStepNPCSpeed() ") + fn::object_get_name(s, s.Var(builtin_var::object_index)) +
                       kzl::CallScript(s, kzl_Script_VectToStr, s.Var(builtin_var::x), s.Var(builtin_var::y));
    s.SetVar(builtin_var::x, kzl::CallScript(s, kzl_Script_SnapTile, s.Var(builtin_var::x)));
    s.SetVar(builtin_var::y, kzl::CallScript(s, kzl_Script_SnapTile, s.Var(builtin_var::y)));
    if (wantedX == unit::kNotSet || wantedY == unit::kNotSet) {
        kzl::CallScript(s, kzl_Script_SetUnitLTarget, s.Var(builtin_var::x), s.Var(builtin_var::y));
        StopUnit(s);
        return Return(result, unit::kRest);
    }
    SettleLongTarget(s, wantedX, wantedY);

    const Value cx = StepCell(s.Var(builtin_var::x));
    const Value cy = StepCell(s.Var(builtin_var::y));
    const Value gx = StepCell(s.Self(var::_LTargetX));
    const Value gy = StepCell(s.Self(var::_LTargetY));
    if (fn::ds_grid_get(s, s.Global(var::BlockGrid), gx, gy) == move_weights::kBlockWall) {
        if (Value(s.Global(var::Diagn))) {
            kzl::CallScript(s, kzl_Script_WLog, Value(s.Self(var::fId)) + "DIAGN: Target still blocked, skipping at:",
                            s.Self(var::_LTargetX), s.Self(var::_LTargetY));
        }
        GiveUpTarget(s);
    } else if (cx == gx && cy == gy) {
        StopUnit(s);
    } else if (!searched_path_step::AimAlongSearchedPath(s, cx, cy, gx, gy)) {
        GiveUpTarget(s);
    }

    const Value nextX = s.Var(builtin_var::x) + s.Var(builtin_var::hspeed) * unit::kCell;
    const Value nextY = s.Var(builtin_var::y) + s.Var(builtin_var::vspeed) * unit::kCell;
    if (s.Var(builtin_var::speed) == 0) {
        kzl::CallScript(s, kzl_Script_SetUnitSTarget, s.Var(builtin_var::x), s.Var(builtin_var::y));
        return Return(result, unit::kRest);
    }
    ApplySpeedClass(s);
    kzl::CallScript(s, kzl_Script_SetUnitSTarget, nextX, nextY);
    if (!unit::HasBit(s.Self(var::_Cat), unit::kFlyer)) {
        kzl::CallScript(s, kzl_Script_ReserveUnitSpace, nextX, nextY, s.Var(builtin_var::hspeed));
    }
    return Return(result, unit::kMove);
}
