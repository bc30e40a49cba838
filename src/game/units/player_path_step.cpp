/*
 * Moves one animal by a single board cell, keeping all state in the instance's own variables. A
 * wanted pixel point becomes a board cell, a search toward that cell gives a direction, and the
 * direction gives the next cell, which is checked against the board and the view before it becomes
 * the short target. hspeed and vspeed carry the result between helpers: AimAlongPath leaves -1, 0
 * or 1 on each axis, and ApplyPace scales that to the real velocity. The next cell must therefore
 * be worked out between those two calls.
 */
#include "game/units/player_path_step.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/levels/board_grid.h"
#include "game/shell/game_log.h"
#include "game/units/behaviour_programme.h"
#include "game/units/board_queries.h"
#include "game/units/board_view.h"
#include "game/units/move_weights.h"
#include "game/units/player_animal.h"
#include "game/units/searched_path_step.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_nests.h"
#include "game/units/unit_predicates.h"
#include "game/units/unit_processes.h"
#include "game/units/unit_stats.h"
#include "game/units/vitals.h"
#include "game/utility/ds_helpers.h"
#include "game/utility/grid_geometry.h"
#include "game/utility/text_helpers.h"
#include "game/utility/view_geometry.h"
#include "game_asset_indices.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

constexpr int kChaseMarker = objects::ObjAnimatedUnitTarget;
// Calls in a row that may find no free target cell before the player's input is reset.
constexpr int kBlockedCallsBeforeReset = 6;
// Health at or below this lowers the pace.
constexpr int kLowHealth = 10;
// The power-up whose count raises the pace.
constexpr int kSpeedPowerup = 5;
// The stamina each pace shows, and the level it returns to as a power-up or a slow-down runs out.
constexpr int kRaisedStamina = 100;
constexpr int kNormalStamina = 50;
constexpr int kLoweredStamina = 15;

// Column or row holding a pixel coordinate; with 32-pixel cells, 192 gives 6.
Value Cell(const Value& pixels) { return unit::WholeDiv(pixels, unit::kCell); }

Value SpeedPowerup(kzl::Scope& s) { return kzl::Element(s.Self(var::_PlayerPowerupCountArr), kSpeedPowerup); }

void ClearLongTarget(kzl::Scope& s) { kzl::CallScript(s, kzl_Script_SetUnitLTarget, unit::kNotSet, unit::kNotSet); }

// No free cell next to the blocked target: the animal stops where it stands, or, once the calls in a row run past
// the limit, the player's input is reset.
void GiveUpBlockedTarget(kzl::Scope& s, const Value& tx, const Value& ty) {
    // The caller has already counted the present call, so this is 1 at the first failure; 6 still
    // only stops the animal and 7 resets the player.
    const Value tries = s.Self(var::_PlayerBlockedBailoutCount);
    if (Value(s.Global(var::Diagn))) {
        kzl::CallScript(s, kzl_Script_WLog, Value(s.Self(var::fId)) + "Player has no target path @ XY", tx, ty,
                        Value("Path-Block=") + fn::string(s, move_weights::kBlockWall), "Try: ", tries);
    }
    if (tries <= kBlockedCallsBeforeReset) {
        kzl::CallScript(s, kzl_Script_SetUnitSTarget, s.Var(builtin_var::x), s.Var(builtin_var::y));
        ClearLongTarget(s);
        s.SetVar(builtin_var::speed, 0);
    } else {
        kzl::CallScript(s, kzl_Script_ResetPlayer);
    }
}

// Aims the velocity at the first cell of the searched way to the goal cell; a goal the search cannot reach is
// given up, its marker removed and the animal stopped.
void AimAlongPath(kzl::Scope& s, const Value& gx, const Value& gy, const Value& tx, const Value& ty) {
    const Value x = s.Var(builtin_var::x);
    const Value y = s.Var(builtin_var::y);
    // On success the direction is already in hspeed and vspeed, so everything below handles only a
    // failed search.
    if (searched_path_step::AimAlongSearchedPath(s, Cell(x), Cell(y), gx, gy)) return;
    ClearLongTarget(s);
    // Either a marker or a living target instance is enough, so a marker left without its unit is
    // removed too.
    if (fn::instance_exists(s, kChaseMarker) || fn::instance_exists(s, s.Self(var::_TargInst))) {
        kzl::CallScript(s, kzl_Script_SetAnimatedUnitTarget, 0, unit::kNoone);
    }
    // Zero speed also zeroes hspeed and vspeed, which makes the caller's next cell equal the
    // animal's own.
    s.SetVar(builtin_var::speed, 0);
    if (kzl::CallScript(s, kzl_Script_IsAutoPlayer)) {
        // A self-moving animal waits a full period before its next turn instead of trying the same
        // goal again at once.
        kzl::CallScript(s, kzl_Script_ForceSynchCount, s.Self(var::_SynchCountMax));
    }
    kzl::CallScript(s, kzl_Script_DLog, "<-- PLR Move: NON Reachable Goal: From: ", x, y, " TO ", tx, ty);
}

// The self-moving animal heading for a target more than half a view away, with no chase or threat of late, goes
// at the lowered pace.
bool FarOffInAutoPlay(kzl::Scope& s) {
    if (!kzl::CallScript(s, kzl_Script_IsAutoPlayer) || Value(s.Self(var::_SignalChaseRecently)) ||
        Value(s.Self(var::_SignalThreatRecently))) {
        return false;
    }
    // The long target read here is still the one from before this step, because ApplyPace runs
    // ahead of the call that stores the new one. Exceeding half the view on one axis is enough.
    return fn::abs(s, s.Var(builtin_var::x) - s.Self(var::_LTargetX)) >
               unit::WholeDiv(s.Global(var::ViewWidth), 2) ||
           fn::abs(s, s.Var(builtin_var::y) - s.Self(var::_LTargetY)) > unit::WholeDiv(s.Global(var::ViewHeight), 2);
}

// The direction times the pace's class value on each axis, and the pace shown on the stamina vital.
void ApplyPace(kzl::Scope& s) {
    Value sx = s.Self(var::_XSpeed);
    Value sy = s.Self(var::_YSpeed);
    int stamina = kLoweredStamina;
    // The power-up is tested first, so it outweighs low health and a slow-down: with health 5 and
    // a count of 3 the animal still runs.
    if (SpeedPowerup(s) > 0) {
        sx = kzl::CallScript(s, kzl_Script_GetUnitSpeedUpgrade, sx);
        sy = kzl::CallScript(s, kzl_Script_GetUnitSpeedUpgrade, sy);
        stamina = kRaisedStamina;
    } else if (s.Self(var::_VitalHealth) > kLowHealth && s.Self(var::_SignalMotionSlowDown) <= 0 &&
               !FarOffInAutoPlay(s)) {
        stamina = kNormalStamina;
    } else {
        sx = kzl::CallScript(s, kzl_Script_GetUnitSpeedDowngrade, sx);
        sy = kzl::CallScript(s, kzl_Script_GetUnitSpeedDowngrade, sy);
    }
    // This multiplies the direction in place, so it may run only once after each aiming; a zero
    // axis stays zero.
    s.SetVar(builtin_var::hspeed, s.Var(builtin_var::hspeed) * sx);
    s.SetVar(builtin_var::vspeed, s.Var(builtin_var::vspeed) * sy);
    kzl::CallScript(s, kzl_Script_SetUnitStamina, stamina);
}

}  // namespace

TaggedValue& kzl_Script_UnitStepPlayerSpeed(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_UnitStepPlayerSpeed");
    Value tx = Argument(argc, args, 0);
    Value ty = Argument(argc, args, 1);
    const Value keyboard = Argument(argc, args, 2);
    s.Self(var::fId) = Value("@UnitStepPlayerSpeed() ") + fn::object_get_name(s, s.Var(builtin_var::object_index)) +
                       kzl::CallScript(s, kzl_Script_VectToStr, s.Var(builtin_var::x), s.Var(builtin_var::y)) + " ";
    // Snapping comes first because the search start, the next cell and the stored targets all
    // derive from this position.
    s.SetVar(builtin_var::x, kzl::CallScript(s, kzl_Script_SnapTile, s.Var(builtin_var::x)));
    s.SetVar(builtin_var::y, kzl::CallScript(s, kzl_Script_SnapTile, s.Var(builtin_var::y)));

    const Value board = s.Global(var::BlockGrid);
    Value gx = kzl::CallScript(s, kzl_Script_GetGridXY, 0, tx);
    Value gy = kzl::CallScript(s, kzl_Script_GetGridXY, 0, ty);
    // The cell must be known to lie on the board before the grid is read at it.
    if (!kzl::CallScript(s, kzl_Script_DsGridValidate, board, gx, gy)) {
        kzl::CallScript(s, kzl_Script_WLog, Value(s.Self(var::fId)) + " Player next Location if Off Grid XY", tx, ty);
        kzl::CallScript(s, kzl_Script_ResetPlayer);
        return Return(result, 0);
    }
    if (fn::ds_grid_get(s, board, gx, gy) == move_weights::kBlockWall) {
        // Counted before a neighbour is sought; finding one clears the count again below, so only
        // unbroken failures add up.
        s.Self(var::_PlayerBlockedBailoutCount) = Value(s.Self(var::_PlayerBlockedBailoutCount)) + 1;
        const Value free = kzl::CallScript(s, kzl_Script_GetFreeGridCelXY, gx, gy);
        if (kzl::Element(free, 0) == unit::kNotSet || kzl::Element(free, 1) == unit::kNotSet) {
            GiveUpBlockedTarget(s, tx, ty);
            return Return(result, 0);
        }
        gx = kzl::Element(free, 0);
        gy = kzl::Element(free, 1);
        // The pixel target follows the replacement cell and lands on its corner: a wanted (490,
        // 330) in blocked cell (15, 10) becomes (480, 352) when the cell to the south is free.
        tx = gx * unit::kCell;
        ty = gy * unit::kCell;
    }
    // Cleared even if the search then fails, since the count concerns only blocked targets without
    // a free neighbour.
    s.Self(var::_PlayerBlockedBailoutCount) = 0;
    AimAlongPath(s, gx, gy, tx, ty);

    const Value x = s.Var(builtin_var::x);
    const Value y = s.Var(builtin_var::y);
    // The direction is still unscaled here, so one step is exactly one cell: 160 + 1 * 32 = 192.
    Value nextX = fn::clamp(s, x + s.Var(builtin_var::hspeed) * unit::kCell, 0, s.Var(builtin_var::room_width));
    const Value nextY = fn::clamp(s, y + s.Var(builtin_var::vspeed) * unit::kCell, s.Global(var::StageTop),
                                  s.Global(var::StageBottom));
    // The clamp lets the limits themselves through, so the resulting cell is checked once more.
    if (!kzl::CallScript(s, kzl_Script_DsGridValidate, board, Cell(nextX), Cell(nextY))) {
        s.SetVar(builtin_var::speed, 0);
        if (Value(s.Global(var::Diagn))) {
            kzl::CallScript(s, kzl_Script_DLog, Value(s.Self(var::fId)) + "DIAGN: Failed last check: From: ", x, y,
                            " TO ", nextX, nextY);
        }
    }
    if (s.Var(builtin_var::speed) != 0) {
        const Value viewRight = kzl::CallScript(s, kzl_Script_VXW, 0);
        const Value viewLeft = kzl::CallScript(s, kzl_Script_VX, 0);
        if (nextX > viewRight) {
            // Only the horizontal part is dropped. A diagonal step down from x 1024 at the view's
            // right side goes on straight down, while a purely horizontal one now has zero speed,
            // which is why speed is tested again below.
            nextX = viewRight;
            s.SetVar(builtin_var::hspeed, 0);
        } else if (nextX < viewLeft) {
            nextX = viewLeft;
            s.SetVar(builtin_var::hspeed, 0);
        }
    }
    if (s.Var(builtin_var::speed) != 0) {
        ApplyPace(s);
        kzl::CallScript(s, kzl_Script_SetUnitLTarget, tx, ty);
        // Replaces the long target just stored, so without a further key press the animal has
        // nowhere to go beyond this cell.
        if (keyboard) kzl::CallScript(s, kzl_Script_SetUnitLTarget, nextX, nextY);
        kzl::CallScript(s, kzl_Script_SetUnitSTarget, nextX, nextY);
        if (!unit::HasBit(s.Self(var::_Cat), unit::kFlyer)) {
            // Flyers reserve nothing, and neither does a straight vertical step, whose hspeed is
            // zero.
            kzl::CallScript(s, kzl_Script_ReserveUnitSpace, nextX, nextY, s.Var(builtin_var::hspeed));
        }
    } else {
        kzl::CallScript(s, kzl_Script_SetUnitSTarget, x, y);
    }
    // A count of 1 marks the last step of the effect. This comes after ApplyPace and overrides the
    // stamina shown, but not the velocity: a slow-down that is ending still moves at the lowered
    // pace while showing 50.
    if (SpeedPowerup(s) == 1 || s.Self(var::_SignalMotionSlowDown) == 1) {
        kzl::CallScript(s, kzl_Script_SetUnitStamina, kNormalStamina);
    }
    return Return(result, 1);
}
