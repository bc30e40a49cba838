/*
 * Turns a section number and a position into a start cell, makes the selected animal and sets it
 * up there as the player's unit. The entry script works out x and y and keeps y on the stage, then
 * creates the unit and runs the helpers in the unit's own scope, because the free-cell tests and
 * the variable writes belong to that unit. x and y pass through the helpers by reference, so a
 * step off a blocked cell reaches the position and the start point alike. The order matters:
 * position first, then the level reset, then the step aside for a nest, which starts from the
 * position already written.
 */
#include "game/levels/player_placement.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/legacy/legacy_views.h"
#include "game/shell/game_log.h"
#include "game/shell/player_settings.h"
#include "game/units/behaviour_programme.h"
#include "game/units/player_animal.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_creation.h"
#include "game/units/unit_processes.h"
#include "game/units/vitals.h"
#include "game/utility/grid_geometry.h"
#include "game/utility/text_helpers.h"
#include "game/utility/with_each.h"
#include "game_asset_indices.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

constexpr const char* kPlayerPlacementScript = "kzl_Script_AddLevelPlayer";
constexpr const char* kPlayerPlacementPrefix = "@AddLevelPlayer() ";

// The unit is made off the board and moved onto its cell once its species is defined.
constexpr double kPlayerOffBoard = -10001;
// Old-API view property 9: the instance the view follows.
constexpr int kViewFollowProperty = 9;
constexpr double kPlayerVision = 576;
constexpr double kPlayerSynchCountMax = 8;
// Multiplied by room_speed, the steps in one second, so the limit is 1.3 seconds long: 39 steps at
// a room speed of 30.
constexpr double kPlayerInactiveStepsFactor = 1.3;
// White, 0xFFFFFF: blending multiplies the sprite's colours by it and so leaves them as drawn.
constexpr double kPlayerNoTint = 16777215;
constexpr double kPlayerHitPointXpFactor = 1.1;
constexpr double kPlayerFullVitals = 100;
constexpr int kPlayerPowerupSlots = 8;
constexpr int kPlayerInputCells = 3;
constexpr int kPlayerGhostSlots = 4;
constexpr double kPlayerNoTokenMutex = -1;

bool PlayerPlacementDiagn(kzl::Scope& s) { return static_cast<bool>(Value(s.Global(var::Diagn))); }

// The first of the cells right, above and below of (x, y) that is free, as the unit stands; nothing moves when none
// is. Left is never tried.
void StepToFreeNeighbour(kzl::Scope& u, Value& x, Value& y) {
    // The order of the tests decides the cell when several are free. From (256, 256) they try
    // (288, 256), then (256, 224), then (256, 288), as y grows downwards.
    if (fn::place_empty(u, x + unit::kCell, y)) {
        x = x + unit::kCell;
    } else if (fn::place_empty(u, x, y - unit::kCell)) {
        y = y - unit::kCell;
    } else if (fn::place_empty(u, x, y + unit::kCell)) {
        y = y + unit::kCell;
    }
}

// A start cell is blocked when something other than a reserve block stands on it: a reserved cell is the
// player's to take.
void MoveOffBlockedStart(kzl::Scope& u, Value& x, Value& y) {
    // The reserve block is looked for only when the cell is occupied; finding one there keeps x
    // and y as they are.
    if (fn::place_empty(u, x, y) || fn::instance_place(u, x, y, objects::ObjInvisibleBlockReserve) != kNoone) return;
    const bool diagn = PlayerPlacementDiagn(u);
    if (diagn) {
        kzl::CallScript(u, kzl_Script_WLog, Value(kPlayerPlacementPrefix) + "DIAGN: Player is blocked at" +
                                                kzl::CallScript(u, kzl_Script_VectToStr, x, y));
    }
    StepToFreeNeighbour(u, x, y);
    // Written even when no neighbour was free; the line then repeats the blocked cell's
    // coordinates.
    if (diagn) {
        kzl::CallScript(u, kzl_Script_WLog, Value(kPlayerPlacementPrefix) + "DIAGN: Blocked Player Moved to " +
                                                kzl::CallScript(u, kzl_Script_VectToStr, x, y));
    }
}

// The player's speeds, senses, vitals and every per-level counter, as a new level starts them.
void ResetPlayerForLevel(kzl::Scope& u) {
    const Value slowest = u.Global(var::SPEED_RUN);
    const Value fastest = u.Global(var::SPEED_FAST);
    // A speed the unit already has within the two bounds is kept; one outside them becomes the
    // nearer bound.
    u.Self(var::_XSpeed) = fn::clamp(u, u.Self(var::_XSpeed), slowest, fastest);
    u.Self(var::_YSpeed) = fn::clamp(u, u.Self(var::_YSpeed), slowest, fastest);
    u.Self(var::_NPCRadius) = u.Global(var::ViewWidth);
    u.Self(var::_Vision) = kPlayerVision;
    u.Self(var::_SynchCountMax) = kPlayerSynchCountMax;
    u.Self(var::_SynchCount) = 1;
    u.Self(var::_PredInactiveMax) = fn::clamp(u, u.Self(var::_PredInactiveMax), 0,
                                              u.Var(builtin_var::room_speed) * kPlayerInactiveStepsFactor);
    u.Self(var::_ImageBlend) = kPlayerNoTint;
    kzl::CallScript(u, kzl_Script_SetUnitHealth, kPlayerFullVitals);
    kzl::CallScript(u, kzl_Script_SetUnitFood, kPlayerFullVitals);
    kzl::CallScript(u, kzl_Script_SetUnitHydration, kPlayerFullVitals);
    kzl::CallScript(u, kzl_Script_ResetIdlePlay);
    u.Self(var::_HPXpFactor) = kPlayerHitPointXpFactor;
    for (const var::Slot counter : {var::_PlayerDriftCountdown, var::_PlayerScore, var::_PlayerPreyCount,
                                    var::_PlayerPredCount, var::_PlayerEnemyCount}) {
        u.Self(counter) = 0;
    }
    // The power-up counts are built as a new array that replaces the unit's own, while the mouse
    // and key arrays below are written in place, so this loop leaves any cell past their third
    // untouched.
    Value powerups;
    for (int slot = 0; slot < kPlayerPowerupSlots; ++slot) kzl::SetElement(powerups, slot, 0);
    u.Self(var::_PlayerPowerupCountArr) = powerups;
    u.Self(var::_PlayerPowerupColor) = kNoone;
    u.Self(var::_PlayerPowerupColorMutex) = kPlayerNoTokenMutex;
    for (int cell = 0; cell < kPlayerInputCells; ++cell) {
        u.Self(var::_PlayerMouseArr).SetElement(cell, 0);
        u.Self(var::_PlayerKbArr).SetElement(cell, 0);
    }
    u.Self(var::_PlayerMouseOverInst) = kNoone;
    u.Self(var::_PlayerMouseOverSpr) = kNoone;
    u.Self(var::_PlayerBlockedBailoutCount) = 0;
    // Zero is a real coordinate, so an absent exit needs the not-set mark instead.
    u.Self(var::_PlayerExitX) = unit::kNotSet;
    u.Self(var::_PlayerExitY) = unit::kNotSet;
    u.Self(var::_PlayerExitDir) = 0;
    // Takes the present clock reading in milliseconds, not zero like the counters around it.
    u.Self(var::_PlayerExitCountDown) = u.Var(builtin_var::current_time);
    u.Self(var::_PlayerTransition) = 0;
    u.Self(var::_PlayerIsDoomed) = 0;
    for (int ghost = 0; ghost < kPlayerGhostSlots; ++ghost) {
        u.Self(var::_GhostX).SetElement(ghost, unit::kNotSet);
        u.Self(var::_GhostY).SetElement(ghost, unit::kNotSet);
    }
    kzl::CallScript(u, kzl_Script_RestartUnitBehavior);
    u.Self(var::_ImageXFlip) = 1;
    // Both targets are cleared after the behaviour restart, so nothing the restart leaves in them
    // survives.
    kzl::CallScript(u, kzl_Script_SetUnitLTarget, unit::kNotSet, unit::kNotSet);
    kzl::CallScript(u, kzl_Script_SetUnitSTarget, unit::kNotSet, unit::kNotSet);
}

// A species with a nest leaves the start cell to its nest: the unit stands one free cell aside.
void MakeRoomForNest(kzl::Scope& u) {
    if (Value(u.Self(var::_NestObjectType)) == kNoone) return;
    // Works on copies and writes back only x and y, so xstart and ystart go on naming the chosen
    // cell: a start at 256 with the right side free gives x 288 and xstart 256. With no free
    // neighbour the unit stays put.
    Value x = u.Var(builtin_var::x);
    Value y = u.Var(builtin_var::y);
    StepToFreeNeighbour(u, x, y);
    u.SetVar(builtin_var::x, x);
    u.SetVar(builtin_var::y, y);
}

}  // namespace

TaggedValue& kzl_Script_AddLevelPlayer(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args) {
    kzl::Scope s(self, other, kPlayerPlacementScript);
    // Only the offset within the section is snapped; the section's left edge is added as it is.
    // Section 2 with x 100 and a view width of 1024 gives 2048 + 96 = 2144.
    Value x = Argument(argc, args, 0) * s.Global(var::ViewWidth) +
              kzl::CallScript(s, kzl_Script_SnapTile, Argument(argc, args, 1));
    Value y = kzl::CallScript(s, kzl_Script_SnapTile, Argument(argc, args, 2));
    // Must run before the index is read below for the two map lookups, since it can change it: an
    // index of 40 comes back as 12, the last animal.
    kzl::CallScript(s, kzl_Script_MainSetDoruzuIndex, Value(s.Global(var::CfgDoruzuIndex)));
    const bool diagn = PlayerPlacementDiagn(s);
    const Value top = s.Global(var::StageTop);
    const Value bottom = s.Global(var::StageBottom);
    const Value prefix = kPlayerPlacementPrefix;
    // The limits are compared with the snapped y, and a y equal to either one stays. With the
    // bottom at 512, a y of 590 snaps to 576, is logged as 576 and becomes 512.
    if (y < top) {
        if (diagn) kzl::CallScript(s, kzl_Script_WLog, prefix + "DIAGN: Player is Above StageTop Y:", y);
        y = top;
    }
    if (y > bottom) {
        if (diagn) kzl::CallScript(s, kzl_Script_WLog, prefix + "DIAGN: Player is Below Stage Bottom Y:", y);
        y = bottom;
    }
    // Species' Create events pick the player's own looks while the flag is up, so it stays up only for this one
    // creation: every unit made later is an ordinary one.
    const Value animal = s.Global(var::CfgDoruzuIndex);
    s.Global(var::PlayerCreationFlag) = 1;
    // PlayerInst changes only once UnitCreate has returned, so code that runs during the creation
    // still sees the former value.
    s.Global(var::PlayerInst) =
        kzl::CallScript(s, kzl_Script_UnitCreate, kPlayerOffBoard, kPlayerOffBoard,
                        fn::ds_map_find_value(s, s.Global(var::SelectObj), animal),
                        fn::ds_map_find_value(s, s.Global(var::SelectSpec), animal));
    s.Global(var::PlayerCreationFlag) = 0;
    WithEach(s, Value(s.Global(var::PlayerInst)), kPlayerPlacementScript, [&](kzl::Scope& u) {
        u.Self(var::_UnitType) = unit::kPlayerKind;
        // Has to come before the four writes below, which take x and y as this call leaves them.
        MoveOffBlockedStart(u, x, y);
        u.SetVar(builtin_var::xstart, x);
        u.SetVar(builtin_var::x, x);
        u.SetVar(builtin_var::ystart, y);
        u.SetVar(builtin_var::y, y);
        kzl::CallScript(u, kzl_Script___view_set, kViewFollowProperty, 0, u.Var(builtin_var::id));
        ResetPlayerForLevel(u);
        MakeRoomForNest(u);
    });
    return Return(result, 0);
}
