#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/units/board_view.h"
#include "game/units/player_animal.h"
#include "game/units/player_control.h"
#include "game/units/unit_codes.h"
#include "game/utility/grid_geometry.h"
#include "game/utility/pointer_input.h"
#include "game/utility/sound_channels.h"
#include "game_asset_indices.h"

using kzl::Return;
using kzl::Value;
using unit::kCell;
using player_control::kNoCell;

namespace {

constexpr int kStateReady = 1;
// How far above the stage's top (two cells) and below its last row a click still counts.
constexpr int kClickAbove = 64;
constexpr int kClickBelow = 32;

Value PointerRequestState(kzl::Scope& s) { return kzl::Element(s.Self(var::_PlayerMouseArr), 2); }

// The nearest cell of the spiral's inner ring around the clicked cell that lies on the stage and holds no block.
// Answers whether one was found, with tx and ty moved to it.
bool FindFreeSpiralCell(kzl::Scope& s, Value& tx, Value& ty) {
    const Value spiral = s.Global(var::SpiralArr);
    const Value top = s.Global(var::StageTop);
    const Value bottom = s.Global(var::StageBottom);
    const Value inner = s.Global(var::SpiralMaxCore);
    for (int i = 1; Value(i) < inner; ++i) {
        const int32_t row = i * ARRAY_INDEX_STRIDE;
        const Value cx = tx + kzl::Element(spiral, row) * kCell;
        const Value cy = ty + kzl::Element(spiral, row + 1) * kCell;
        if (cy < top || cy > bottom) continue;
        if (fn::point_in_rectangle(s, cx, cy, s.Global(var::StageLeft), 1, s.Global(var::StageRight), bottom) &&
            !fn::place_meeting(s, cx, cy, objects::ObjParentBlock)) {
            tx = cx;
            ty = cy;
            return true;
        }
    }
    return false;
}

}  // namespace

// A click on a unit asks for its cell and marks the unit; a click on free ground asks for that cell; a click on a
// block asks for the nearest free cell around it, or is refused with the refusal sound.
TaggedValue& kzl_Script_GetPlayerMouse(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_GetPlayerMouse");
    if (s.Global(var::GState) != kStateReady) return Return(result, 0);
    const Value mx = fn::clamp(s, s.Global(var::UnivX), 0, s.Var(builtin_var::room_width));
    Value my = fn::clamp(s, s.Global(var::UnivY), 0, s.Var(builtin_var::room_height));
    if (PointerRequestState(s) == player_control::kTakenRequest) {
        s.Self(var::_PlayerMouseArr).SetElement(2, player_control::kNoRequest);
    }
    if (!kzl::CallScript(s, kzl_Script_IsInputPressed)) return Return(result, PointerRequestState(s));
    const Value top = s.Global(var::StageTop);
    const Value bottomEdge = Value(s.Global(var::StageBottom)) + kClickBelow;
    if (my < top - kClickAbove || my > bottomEdge) {
        s.Self(var::_PlayerMouseArr).SetElement(2, player_control::kNoRequest);
        return Return(result, 0);
    }
    kzl::CallScript(s, kzl_Script_ResetIdlePlay);
    my = fn::clamp(s, my, top, bottomEdge);
    Value tx = fn::clamp(s, kzl::CallScript(s, kzl_Script_SnapTile, mx), s.Global(var::StageLeft),
                         s.Global(var::StageRight));
    Value ty = fn::clamp(s, kzl::CallScript(s, kzl_Script_SnapTile, my), 0, bottomEdge);
    bool found = false;
    const Value overUnit = s.Self(var::_PlayerMouseOverInst);
    if (overUnit != unit::kNoone) {
        kzl::CallScript(s, kzl_Script_SetAnimatedTrackTarget, 0, 0, 0);
        kzl::CallScript(s, kzl_Script_SetAnimatedUnitTarget, 1, overUnit);
    } else if (fn::place_meeting(s, tx, ty, objects::ObjParentBlock)) {
        if (unit::HasBit(s.Self(var::_Cat), unit::kFlyer) ||
            fn::place_meeting(s, tx, ty, objects::ObjInvisibleBlockReserve)) {
            found = true;
        } else if (FindFreeSpiralCell(s, tx, ty)) {
            found = true;
        } else {
            tx = kNoCell;
            ty = kNoCell;
            kzl::CallScript(s, kzl_Script_PlaySoundHi, player_control::kRefusalSound, 1000, 1);
        }
    } else {
        found = true;
    }
    if (found) {
        kzl::CallScript(s, kzl_Script_SetAnimatedUnitTarget, 0, unit::kNoone);
        kzl::CallScript(s, kzl_Script_SetAnimatedTrackTarget, 1, tx, ty);
    }
    const int state = tx == kNoCell ? player_control::kNoRequest : player_control::kNewRequest;
    kzl::Slot request = s.Self(var::_PlayerMouseArr);
    request.SetElement(0, tx);
    request.SetElement(1, ty);
    request.SetElement(2, state);
    return Return(result, state);
}
