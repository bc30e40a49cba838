/*
 * Sets up the portal unit and handles the touch that transports the player's animal. Creation
 * stores the target section and height on the instance, and the collision reads them back later.
 * The touch then works in a fixed order: limit the section to the board, move the animal, rebuild
 * a small board, move the view, and wake the instances there. Each later step relies on the
 * section or the dimensions settled before it.
 */
#include "game/levels/transport_portal.h"

#include <cstdint>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/legacy/legacy_views.h"
#include "game/levels/board_grid.h"
#include "game/shell/canvas_window.h"
#include "game/shell/player_settings.h"
#include "game/units/player_animal.h"
#include "game/units/species_record.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_creation.h"
#include "game/units/unit_processes.h"
#include "game/utility/view_geometry.h"
#include "game/utility/with_each.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

constexpr const char* kPortalTouch = "kzl_Object_ObjTransPort_Collision_512be3c5_42b2_4949_9da5_b453331e3630";

constexpr int kPortalLayer = 1;
constexpr int kPortalFamily = 2;
// A still food source.
constexpr int64_t kPortalCategory = 0x4040;
constexpr int kPortalScore = 50;
// Just below the 32-bit maximum of 2147483647, so it still fits an int.
constexpr int kPortalNeverMoves = 2147000000;

// Sections count from 0, so this is the fourth; a shorter board lowers it at the touch.
constexpr int kPortalTargetSection = 3;
constexpr int kPortalPlayerInset = 512;  // pixels into the target section
constexpr int kPortalPlayerY = 352;

// GState bits: paused, over or not ready.
constexpr int64_t kPortalHaltedBits = 6;

// The board after the transport, as the biome writers lay one out: two sections from x 32, the stage from y 160,
// 352 high, and the band of awake instances reaching 32 below it.
constexpr int kPortalSections = 2;
constexpr int kPortalBoardLeft = 32;
constexpr int kPortalStageTop = 160;
constexpr int kPortalStageHeight = 352;
constexpr int kPortalBandBelowStage = 32;
constexpr int kPortalViewXCode = 0;

// Puts the animal at the point and clears what would take it away again: its speed, its state and
// both targets, which were set for the place it left.
void CarryPlayer(kzl::Scope& s, const Value& x, const Value& y) {
    WithEach(s, s.Global(var::PlayerInst), kPortalTouch, [&](kzl::Scope& player) {
        player.SetVar(builtin_var::x, x);
        player.SetVar(builtin_var::y, y);
        player.SetVar(builtin_var::speed, 0);
        player.Self(var::_UState) = unit::kRest;
        kzl::CallScript(player, kzl_Script_SetUnitLTarget, unit::kNotSet, unit::kNotSet);
        kzl::CallScript(player, kzl_Script_SetUnitSTarget, unit::kNotSet, unit::kNotSet);
        kzl::CallScript(player, kzl_Script_ResetIdlePlay);
    });
}

}  // namespace

void kzl_Object_ObjTransPort_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjTransPort_Create_0");
    // The parent's set-up runs first, so that the portal's own values below are applied on top of
    // it.
    fn::event_inherited(s);
    kzl::CallScript(s, kzl_Script_SetLayerId, kPortalLayer);
    kzl::CallScript(s, kzl_Script_SetUnitId, "TransPort", sprites::spr_279_transport_portal_species_spr,
                    Value::Int64(kPortalFamily), Value::Int64(kPortalCategory));
    kzl::CallScript(s, kzl_Script_SetUnitIntel, 0, s.Global(var::SPEED_ZERO), 100, 100, 1, kPortalScore,
                    kPortalScore);
    kzl::CallScript(s, kzl_Script_SetUnitCounters, 1, 1.1, 0.9);
    kzl::CallScript(s, kzl_Script_SetUnitBehavior, Value::Int64(unit::kRest), 1, Value::Int64(unit::kMove),
                    kPortalNeverMoves, Value::Int64(unit::kRest), 1, Value::Int64(unit::kSleep), 10);
    kzl::CallScript(s, kzl_Script_SetUnitVitals, 0, 0, 0, 1, 1, 0.001, Value::Int64(0));
    kzl::CallScript(s, kzl_Script_SetUnitImageStyle, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.3);
    s.Self(var::_Spec) = s.Var(builtin_var::sprite_index);
    // The list is not created here, so the inherited event or the set-up calls above must already
    // have provided it.
    fn::ds_list_add(s, s.Self(var::_SpecList), s.Self(var::_Spec));
    s.Self(var::_TransSection) = kPortalTargetSection;
    s.Self(var::_TransPlayerX) = kPortalPlayerInset;
    s.Self(var::_TransPlayerY) = kPortalPlayerY;
    // Turns the inset into a room coordinate: with a view 1024 wide, 512 + 3 * 1024 = 3584.
    s.Self(var::_TransPlayerX) =
        Value(s.Self(var::_TransPlayerX)) + Value(s.Self(var::_TransSection)) * s.Global(var::ViewWidth);
    s.Self(var::_PostInit) = 0;
    // Runs last, once the whole record above has been filled in.
    kzl::CallScript(s, kzl_Script_PostProcessUnit);
}

void kzl_Object_ObjTransPort_Collision_512be3c5_42b2_4949_9da5_b453331e3630(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, kPortalTouch);
    // Either bit is enough to ignore the touch: a GState of 2, 4 or 6 returns here, while 1 goes
    // on.
    if ((Value(s.Global(var::GState)).Int64() & kPortalHaltedBits) != 0) return;
    if (Value(kzl::Slot(other, var::_UnitType)) != unit::kPlayerKind) return;
    const Value viewWidth = s.Global(var::ViewWidth);
    // A board wider than two sections keeps its shape and its grids: narrowed to two, a played level of sixteen
    // would lose its exit, which stands in the last section, and most of its units.
    const bool reshape = s.Global(var::LevelMaxSections) <= kPortalSections;
    const Value sections = reshape ? Value(kPortalSections) : Value(s.Global(var::LevelMaxSections));
    // On a two-section board min(3, 1) gives section 1; on one of sixteen min(3, 15) leaves
    // section 3.
    const Value section = fn::min(s, s.Self(var::_TransSection), sections - 1);
    // The x is worked out again from the limited section. With a 1024-pixel view, section 1 gives
    // 1536, whereas the stored 3584 would lie outside a board that ends at 2048.
    CarryPlayer(s, Value(kPortalPlayerInset) + section * viewWidth, s.Self(var::_TransPlayerY));
    if (reshape) {
        s.Global(var::LevelMaxSections) = kPortalSections;
        // The board starts at 32, so the width leaves that margin out: 2 * 1024 - 32 = 2016, which
        // puts the right edge at 2048, exactly two views.
        const Value width = Value(s.Global(var::LevelMaxSections)) * viewWidth - kPortalBoardLeft;
        kzl::CallScript(s, kzl_Script_MainSetDimensionsRoom, kPortalBoardLeft, 0, width, s.Global(var::ViewHeight));
        kzl::CallScript(s, kzl_Script_MainSetDimensionsStage, kPortalBoardLeft, kPortalStageTop, width,
                        kPortalStageHeight);
        // Must follow the room and stage calls, so that the grids are made for the new dimensions.
        kzl::CallScript(s, kzl_Script_SetupPathfinding);
    }
    // The view has to move before its edges are read below, or the instances around the old
    // position would be woken instead.
    kzl::CallScript(s, kzl_Script___view_set, kPortalViewXCode, 0, section * viewWidth);
    const Value left = kzl::CallScript(s, kzl_Script_VX, 0);
    const Value top = s.Global(var::StageTop);
    // The region is given as left, top, width and height, hence the subtractions. For a stage at
    // 160 that is 352 high, StageBottom is 480, the start of the last row, so the height is 480 +
    // 32 - 160 = 352.
    fn::instance_activate_region(s, left, top, kzl::CallScript(s, kzl_Script_VXW, 0) - left,
                                 Value(s.Global(var::StageBottom)) + kPortalBandBelowStage - top, true);
}
