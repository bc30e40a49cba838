/*
 * Drives a played level from its engine events: each object event opens a scope on the board
 * instance and calls one script, which works on globals shared with the rest of the game. GState
 * decides whether a stage runs, NewLevelInit whether the level still has to be built, and
 * PlayerInst whether there is an animal to follow or draw for. Creation has to come first, since
 * it clears those last two; the begin step then builds the level and finds the section, the end
 * step scrolls, and the two draws only show the result. Destruction clears the build flag again.
 */
#include "game/levels/game_board_controller.h"

#include <cstdint>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/hud/board_hud_layout.h"
#include "game/hud/minimaps.h"
#include "game/hud/vitals_display.h"
#include "game/legacy/legacy_backgrounds.h"
#include "game/levels/board_grid.h"
#include "game/levels/level_events.h"
#include "game/levels/level_setup.h"
#include "game/levels/pointer_cursor.h"
#include "game/shell/game_log.h"
#include "game/shell/player_settings.h"
#include "game/units/board_view.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_member.h"
#include "game/utility/logic_helpers.h"
#include "game/utility/view_geometry.h"
#include "game/utility/with_each.h"
#include "game_asset_indices.h"

using kzl::Div;
using kzl::Member;
using kzl::Return;
using kzl::Value;

namespace {

// In the engine a lower depth is drawn later, so this large negative value puts the board's
// drawing over the level.
constexpr int kBoardLayer = -10000;
constexpr int kBoardBuildType = 2;

// GState bits: the game runs; it is paused, over or not ready.
constexpr int64_t kBoardRunningBit = 1;
// This is 2 + 4, and either bit alone is enough to halt the board.
constexpr int64_t kBoardHaltedBits = 6;
// Compared with the whole of GState, so unlike the running bit it fails as soon as another bit is
// set too.
constexpr int kBoardRunning = 1;

// The custom pointer's image in a level and in the menus.
constexpr int kLevelPointerSprite = sprites::spr_034_custom_pointer_in_a_level;
constexpr int kMenuPointerSprite = sprites::spr_033_custom_pointer_menus;
constexpr int kBottomPanelDrop = 512;  // pixels below view 0's top
constexpr int kCursorFramesPerSecond = 4;

// The slot number also indexes LevelParallaxArr, so that array needs a factor at each index from 0
// to 7 whose background is visible.
constexpr int kParallaxSlots = 8;
constexpr int kBackgroundVisibleCode = 0;
constexpr int kBackgroundXCode = 3;
constexpr double kBackgroundShownAbove = 0.5;
// Quarter steps alone would come ever nearer without arriving; below half a pixel the slot is put
// exactly on its place.
constexpr double kParallaxCloseEnough = 0.5;
constexpr double kParallaxEasing = 0.25;
// Absorbs rounding error, so that a distance of exactly SPEED_FAST still counts as close.
constexpr double kParallaxSlack = 0.00001;

constexpr var::Slot kBoardStructureGlobals[] = {
    var::BlockGrid, var::WeightGrid, var::CameFromMap, var::CostSoFarMap, var::MoveWeightOrtho, var::MoveWeightDiag,
};
constexpr var::Slot kBoardGridWindowGlobals[] = {
    var::BlockGridVX0, var::BlockGridVY0, var::BlockGridVX1, var::BlockGridVY1,
};

// True when at least one of the given bits is set, not only when all are.
bool GameStateHas(kzl::Scope& s, int64_t bits) { return (Value(s.Global(var::GState)).Int64() & bits) != 0; }

// Also false while PlayerInst is none, as creation leaves it.
bool PlayerExists(kzl::Scope& s) { return static_cast<bool>(fn::instance_exists(s, s.Global(var::PlayerInst))); }

// Does nothing while the custom cursor is switched off, so the cursor objects then keep the image
// they have.
void SetCustomPointerImage(kzl::Scope& s, int sprite, const char* name) {
    if (!static_cast<bool>(Value(s.Global(var::CfgCustomCursor)))) return;
    WithEach(s, objects::ObjCursorGui, name, [&](kzl::Scope& cursor) { cursor.Self(var::_SprIx) = sprite; });
}

// Each running alarm is put one step back, which the alarm stage that follows takes off again.
void HoldEventAlarms(kzl::Scope& s) {
    // Only the first _EventCount alarms belong to scheduled events; later ones run on during a
    // pause.
    const int64_t count = Value(s.Self(var::_EventCount)).Int64();
    for (int32_t i = 0; i < count; ++i) {
        // An alarm at 30 becomes 31 here and is 30 again after the alarm stage. One at -1 is not
        // running and must not be raised, or it would come nearer to starting.
        const Value left = s.Var(builtin_var::alarm, i);
        if (left > 0) s.SetVar(builtin_var::alarm, left + 1, i);
    }
}

// The slot's new x: close to its place while the animal stands still, it moves a quarter of the way, so that a
// background does not jerk when the camera settles; otherwise it keeps up with the view at once.
Value ParallaxX(kzl::Scope& s, const Value& bx, const Value& target) {
    // The sign of d gives the direction. With SPEED_FAST 4 and a target of 500, a slot at 498 goes
    // to 498.5 and one at 502 to 501.5, while one at 490 is too far off and one at 499.6 too near,
    // so both land on 500.
    const Value d = target - bx;
    const Value distance = fn::abs(s, d);
    const bool standing = kzl::TargetVar(s.Global(var::PlayerInst), builtin_var::hspeed) == 0;
    if (standing && distance >= kParallaxCloseEnough &&
        distance - s.Global(var::SPEED_FAST) <= Value(kParallaxSlack)) {
        return bx + d * kParallaxEasing;
    }
    return target;
}

void MoveParallaxBackgrounds(kzl::Scope& s) {
    // The animal is checked again for every slot because ParallaxX reads its hspeed.
    for (int slot = 0; slot < kParallaxSlots && PlayerExists(s); ++slot) {
        const Value visible = kzl::CallScript(s, kzl_Script___background_get, kBackgroundVisibleCode, slot);
        if (!(visible.Real() > kBackgroundShownAbove)) continue;
        const Value factor = kzl::Element(s.Global(var::LevelParallaxArr), slot);
        // A factor of 1 leaves the slot's x untouched.
        if (factor == 1) continue;
        const Value bx = kzl::CallScript(s, kzl_Script___background_get, kBackgroundXCode, slot);
        // With view 0's left at 1000 and a factor of 0.5, the slot's place is 500.
        const Value target = kzl::CallScript(s, kzl_Script_VX, 0) * factor;
        kzl::CallScript(s, kzl_Script___background_set, kBackgroundXCode, slot, ParallaxX(s, bx, target));
    }
}

}  // namespace

TaggedValue& kzl_Script_GameBoardCreate(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_GameBoardCreate");
    kzl::CallScript(s, kzl_Script_SetLayerId, kBoardLayer);
    kzl::CallScript(s, kzl_Script_TLog, "@BoardCreate() Start");
    SetCustomPointerImage(s, kLevelPointerSprite, "kzl_Script_GameBoardCreate");
    s.Self(var::_EventCount) = 0;
    s.Self(var::_EventTime) = 0;
    // Makes the next begin step build the level.
    s.Global(var::NewLevelInit) = 0;
    // None marks a structure as not made yet, so a tear-down before the level is built has no
    // stale handle to free.
    for (const var::Slot structure : kBoardStructureGlobals) s.Global(structure) = kNoone;
    for (const var::Slot bound : kBoardGridWindowGlobals) s.Global(bound) = 0;
    s.Global(var::PlayerInst) = kNoone;
    hud::SetBoardHudLayout(s);
    hud::SetMinimapColours(s);
    return Return(result, 0);
}

TaggedValue& kzl_Script_GameBoardBeginStep(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_GameBoardBeginStep");
    // The answer is set first, so that each early exit below already returns 0.
    Return(result, 0);
    // This comes before the halted check, so the level is built even if the game starts out
    // paused.
    if (Value(s.Global(var::NewLevelInit)) == 0) {
        if (static_cast<bool>(Value(s.Global(var::Debug)))) {
            s.Global(var::DebugBlockedX) = unit::kNotSet;
            s.Global(var::DebugBlockedY) = unit::kNotSet;
        }
        kzl::CallScript(s, kzl_Script_LevelSetup, kBoardBuildType);
        // Set only after LevelSetup has returned; code that runs during the build still sees 0.
        s.Global(var::NewLevelInit) = 1;
    }
    // The begin step runs ahead of the alarm stage, which is why raising the alarms here cancels
    // that stage's countdown exactly.
    if (GameStateHas(s, kBoardHaltedBits)) {
        HoldEventAlarms(s);
        return result;
    }
    if (!PlayerExists(s)) return result;
    kzl::CallScript(s, kzl_Script_GetMouseOverUnitCursor);
    WithEach(s, s.Global(var::PlayerInst), "kzl_Script_GameBoardBeginStep", [](kzl::Scope& player) {
        // The width is the divisor, so LevelSection keeps its old value while the width is not
        // above 0. Sections are one view wide and counted from 0: at width 1024 an animal at x
        // 1500 is in section 1.
        const Value viewWidth = player.Global(var::ViewWidth);
        if (viewWidth > 0) player.Global(var::LevelSection) = Div(player.Var(builtin_var::x), viewWidth);
    });
    return result;
}

TaggedValue& kzl_Script_GameBoardEndStep(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_GameBoardEndStep");
    if (!GameStateHas(s, kBoardRunningBit)) return Return(result, 0);
    // The camera goes first because the backgrounds take their places from view 0's left edge.
    kzl::CallScript(s, kzl_Script_SetCameraScroll);
    MoveParallaxBackgrounds(s);
    return Return(result, 0);
}

TaggedValue& kzl_Script_GameBoardDraw(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_GameBoardDraw");
    // Drawn before the check for an animal, so the panel shows without one, and first, so that the
    // vitals and score lie on top of it.
    fn::draw_sprite(s, sprites::spr_271_bottom_hud_panel, 0, kzl::CallScript(s, kzl_Script_VX, 0),
                    kzl::CallScript(s, kzl_Script_VY, kBottomPanelDrop));
    if (!PlayerExists(s)) return Return(result, 0);
    kzl::CallScript(s, kzl_Script_DisplayPlayerHPs);
    // Once the animal is doomed the points shown come from CfgTotPoints instead of TotPointsTemp.
    const bool doomed = static_cast<bool>(Member(s.Global(var::PlayerInst), var::_PlayerIsDoomed));
    const Value points = doomed ? Value(s.Global(var::CfgTotPoints)) : Value(s.Global(var::TotPointsTemp));
    kzl::CallScript(s, kzl_Script_DisplayPlayerNest, Value(s.Self(var::_TotalScoreXLoc)),
                    Value(s.Self(var::_TotalScoreYLoc)), points);
    // Leaving the running state hides the minimaps, while the vitals and nest above stay on
    // screen.
    if (s.Global(var::GState) == kBoardRunning && s.Var(builtin_var::room) == rooms::RoomGame) {
        kzl::CallScript(s, kzl_Script_DisplayRoomMiniMap);
        if (static_cast<bool>(Value(s.Global(var::Debug)))) kzl::CallScript(s, kzl_Script_DisplayDebugMiniMap);
    }
    return Return(result, 0);
}

TaggedValue& kzl_Script_GameBoardEndDraw(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_GameBoardEndDraw");
    Return(result, 0);
    // The animal has to exist before its members are read below.
    if (s.Global(var::GState) != kBoardRunning || !PlayerExists(s)) return result;
    const Value player = s.Global(var::PlayerInst);
    if (Member(player, var::_PlayerIsDoomed) != 0) return result;
    // Both flags are needed; a gamepad that is present but not used as the mouse leaves the
    // position to UnivX and UnivY.
    const bool gamepadPointer = static_cast<bool>(Value(s.Global(var::MachineGamepadPresent))) &&
                                static_cast<bool>(Value(s.Global(var::MachineGamepadAsMouse)));
    const Value px = gamepadPointer ? Value(s.Global(var::PlayerGamepadX)) : Value(s.Global(var::UnivX));
    const Value py = gamepadPointer ? Value(s.Global(var::PlayerGamepadY)) : Value(s.Global(var::UnivY));
    const bool overUnit = Member(player, var::_PlayerMouseOverInst) != kNoone;
    if (overUnit) {
        const Value sprite = Member(player, var::_PlayerMouseOverSpr);
        // At 50 steps a second a HeartBeat of 25 gives tick 2; the remainder by the sprite's frame
        // count then makes the animation loop.
        const Value tick = Div(s.Global(var::HeartBeat), Div(s.Var(builtin_var::room_speed), kCursorFramesPerSecond));
        const Value frame = kzl::CallScript(s, kzl_Script_GetMod, tick, fn::sprite_get_number(s, sprite));
        fn::draw_sprite(s, sprite, frame, px, py);
    }
    // With the mouse and no unit under it, nothing is drawn here.
    if (gamepadPointer && !overUnit) {
        fn::draw_sprite_ext(s, sprites::spr_035_gamepad_pointer_arrow, 0, Value(s.Global(var::PlayerGamepadX)),
                            Value(s.Global(var::PlayerGamepadY)), 1, 1, Value(s.Global(var::PlayerGamepadRot)), kWhite,
                            s.Var(builtin_var::image_alpha));
    }
    return result;
}

TaggedValue& kzl_Script_GameBoardDestroy(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_GameBoardDestroy");
    kzl::CallScript(s, kzl_Script_DLog, "@GameBoardDestroy() Game Board Cleanup");
    SetCustomPointerImage(s, kMenuPointerSprite, "kzl_Script_GameBoardDestroy");
    // Naming each freed structure none keeps a later run from freeing a structure that has since got its handle.
    FreeBoardStructures(s);
    s.Global(var::ActiveRect) = 0;
    // Cleared so that a begin step after the tear-down would build a level anew.
    s.Global(var::NewLevelInit) = 0;
    return Return(result, 0);
}

// The board adds nothing of its own here and only runs the parent object's event.
void kzl_Object_ObjGameBoard_PreCreate_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjGameBoard_PreCreate_0");
    fn::event_inherited(s);
}

void kzl_Object_ObjGameBoard_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjGameBoard_Create_0");
    kzl::CallScript(s, kzl_Script_GameBoardCreate);
}

// Step event 1 is the engine's begin step, which comes before the alarms.
void kzl_Object_ObjGameBoard_Step_1(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjGameBoard_Step_1");
    kzl::CallScript(s, kzl_Script_GameBoardBeginStep);
}

// Held alarms do not reach this event, so a pause delays the timed event by its own length.
void kzl_Object_ObjGameBoard_Alarm_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjGameBoard_Alarm_0");
    kzl::CallScript(s, kzl_Script_ExecuteGameEvent);
}

// Step event 2 is the engine's end step, after the instances have moved, so the camera follows
// their new positions.
void kzl_Object_ObjGameBoard_Step_2(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjGameBoard_Step_2");
    kzl::CallScript(s, kzl_Script_GameBoardEndStep);
}

void kzl_Object_ObjGameBoard_Draw_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjGameBoard_Draw_0");
    kzl::CallScript(s, kzl_Script_GameBoardDraw);
}

// Draw event 73 is the engine's draw end, which puts the pointer over what the normal draw events
// drew.
void kzl_Object_ObjGameBoard_Draw_73(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjGameBoard_Draw_73");
    kzl::CallScript(s, kzl_Script_GameBoardEndDraw);
}

void kzl_Object_ObjGameBoard_Destroy_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjGameBoard_Destroy_0");
    kzl::CallScript(s, kzl_Script_GameBoardDestroy);
}
