#include "game/units/player_control.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/hud/inventory_tokens.h"
#include "game/units/player_animal.h"
#include "game/units/unit_codes.h"
#include "game/utility/grid_geometry.h"
#include "game/utility/logic_helpers.h"
#include "game/utility/sound_channels.h"
#include "game/utility/with_each.h"
#include "game_asset_indices.h"

using kzl::Return;
using kzl::Value;
using unit::kCell;

namespace {

// Below this y units are drawn at full size; at the top of the room at the smallest scale.
constexpr int kPerspectiveDepth = 128;
constexpr double kPerspectiveTop = 0.8;
constexpr int kTokenKeys = 8;
// Inactive units of these types take no steering.
constexpr int kInputBlockedType1 = 1;
constexpr int kInputBlockedType2 = 2;

// The lowest digit key pressed this step uses the token of its place, when there is one.
void ConsumePressedToken(kzl::Scope& s) {
    if (!Value(s.Global(var::MachineKeyboardPresent)) || !fn::instance_exists(s, objects::ObjInvToken)) return;
    for (int i = 1; i <= kTokenKeys; ++i) {
        if (!fn::keyboard_check_pressed(s, fn::ord(s, fn::string(s, i)))) continue;
        bool used = false;
        WithEach(s, objects::ObjInvToken, "kzl_Script_GetPlayerKbGamepad", [&](kzl::Scope& token) {
            if (used || token.Self(var::_TokenIndex) != i - 1) return;
            used = true;
            kzl::CallScript(token, kzl_Script_InventoryConsumeToken, Value(token.Self(var::_TokenIndex)));
        });
        return;
    }
}

// The two alternatives 45 degrees either side of a blocked direction, tried from the exact position; one on the
// stage's top row is never taken. The first free one replaces dx and dy.
void SlideAlongBlock(kzl::Scope& s, Value& dx, Value& dy) {
    const Value a = fn::point_direction(s, 0, 0, dx, dy);
    for (const int turn : {-45, 45}) {
        const Value step = kzl::CallScript(s, kzl_Script_GetVectorFromAngle, a + turn);
        const Value sx = kzl::Element(step, 0);
        const Value sy = kzl::Element(step, 1);
        const Value cx = s.Var(builtin_var::x) + sx * kCell;
        const Value cy = s.Var(builtin_var::y) + sy * kCell;
        if (cy > s.Global(var::StageTop) && fn::place_free(s, cx, cy)) {
            dx = sx;
            dy = sy;
            return;
        }
    }
}

void SetRequest(kzl::Scope& s, const Value& x, const Value& y, int state) {
    kzl::Slot request = s.Self(var::_PlayerKbArr);
    request.SetElement(0, x);
    request.SetElement(1, y);
    request.SetElement(2, state);
}

Value RequestState(kzl::Scope& s) { return kzl::Element(s.Self(var::_PlayerKbArr), 2); }

}  // namespace

TaggedValue& kzl_Script_GetPerspective(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_GetPerspective");
    const Value y = s.Var(builtin_var::y);
    if (y > kPerspectiveDepth) return Return(result, 1);
    const Value scale = Value(kPerspectiveTop) + y / kPerspectiveDepth * Value(1 - kPerspectiveTop);
    return Return(result, fn::clamp(s, scale, kPerspectiveTop, 1));
}

// Opposite keys cancel. A key pressed while the animal is between cells only counts the token keys; pushing against
// the stage's edge from a cell plays the refusal sound, and a blocked move slides along the block when it can.
TaggedValue& kzl_Script_GetPlayerKbGamepad(CInstance* self, CInstance* other, TaggedValue& result, int,
                                           TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_GetPlayerKbGamepad");
    Value dx = 0;
    Value dy = 0;
    if (Value(s.Self(var::_SignalSnapped)) &&
        (Value(s.Global(var::MachineKeyboardPresent)) || Value(s.Global(var::MachineGamepadPresent)))) {
        if (dx == 0) dx = Value(s.Global(var::UnivRight)) - s.Global(var::UnivLeft);
        if (dy == 0) dy = Value(s.Global(var::UnivDn)) - s.Global(var::UnivUp);
    }
    if (RequestState(s) == player_control::kTakenRequest) {
        s.Self(var::_PlayerKbArr).SetElement(2, player_control::kNoRequest);
    }
    ConsumePressedToken(s);
    if (dx == 0 && dy == 0) return Return(result, RequestState(s));
    s.Global(var::KeyboardOdometer) = Value(s.Global(var::KeyboardOdometer)) + 1;
    kzl::CallScript(s, kzl_Script_ResetIdlePlay);
    const Value inactiveType = s.Self(var::_InactiveType);
    if (s.Self(var::_InactiveCount) > 0 && (inactiveType == kInputBlockedType1 || inactiveType == kInputBlockedType2)) {
        return Return(result, RequestState(s));
    }
    const Value x = s.Var(builtin_var::x);
    const Value y = s.Var(builtin_var::y);
    const Value snappedX = kzl::CallScript(s, kzl_Script_SnapTile, x);
    const Value snappedY = kzl::CallScript(s, kzl_Script_SnapTile, y);
    Value nx = snappedX + dx * kCell;
    Value ny = snappedY + dy * kCell;
    s.Self(var::_ImageXFlip) = dx > 0 ? 1 : -1;
    bool hitX = false;
    const Value left = s.Global(var::StageLeft);
    const Value right = s.Global(var::StageRight);
    if (nx < left || nx > right) {
        nx = fn::clamp(s, nx, left, right);
        dx = 0;
        hitX = dy == 0 && x == snappedX;
    }
    bool hitY = false;
    const Value top = s.Global(var::StageTop);
    const Value bottom = s.Global(var::StageBottom);
    if (ny < top || ny > bottom) {
        ny = fn::clamp(s, ny, top, bottom);
        dy = 0;
        hitY = dx == 0 && y == snappedY;
    }
    if (hitX || hitY) {
        kzl::CallScript(s, kzl_Script_PlaySoundHi, player_control::kRefusalSound, 1000, 1);
    } else if (!fn::place_free(s, nx, ny) && !unit::HasBit(s.Self(var::_Cat), unit::kFlyer)) {
        // When neither alternative is free the blocked direction stands.
        SlideAlongBlock(s, dx, dy);
    }
    if (dx == 0 && dy == 0) {
        SetRequest(s, x, y, player_control::kNoRequest);
    } else {
        SetRequest(s, x + dx * kCell, y + dy * kCell, player_control::kNewRequest);
    }
    return Return(result, RequestState(s));
}
