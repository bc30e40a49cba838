#include "game/levels/active_region.h"

#include <cstdint>
#include <vector>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/legacy/legacy_views.h"
#include "game/utility/grid_geometry.h"
#include "game/utility/with_each.h"
#include "game_asset_indices.h"

using kzl::Argument;
using kzl::Element;
using kzl::Return;
using kzl::Value;

namespace {

constexpr int kGameReady = 1;
constexpr int kMargin = 64;      // of the band on each side of the view
constexpr int kBelowStage = 32;  // how far the band reaches below the stage's bottom row

// Property codes of the legacy view getter and setter.
constexpr int kViewX = 0;
constexpr int kViewY = 1;

// Elements of the band's rectangle.
constexpr int32_t kBandLeft = 0;
constexpr int32_t kBandTop = 1;
constexpr int32_t kBandWidth = 2;
constexpr int32_t kBandHeight = 3;
constexpr int32_t kBandLeastLeft = 4;
constexpr int32_t kBandMostLeft = 6;

// Switches off every board object meeting the region, the caller excepted. The controllers, tokens, buttons and
// cursor that stand in the region are switched on again: the band is meant for the board alone.
void DeactivateRegion(kzl::Scope& s, const Value& left, const Value& top, const Value& width, const Value& height) {
    std::vector<Value> kept;
    WithEach(s, kAllInstances, "kzl_Script_LevelRoomSpawn", [&](kzl::Scope& i) {
        if (!fn::object_is_ancestor(i, i.Var(builtin_var::object_index), objects::ObjGrandParent)) {
            kept.push_back(i.Var(builtin_var::id));
        }
    });
    fn::instance_deactivate_region(s, left, top, width, height, true, true);
    for (const Value& id : kept) {
        if (!fn::instance_exists(s, id)) fn::instance_activate_object(s, id);
    }
}

// The band's first place: the view-sized page of the board where the player's animal stands (the first page while
// there is none), with the board left and right of it switched off; the view goes to that page.
void SetUpBand(kzl::Scope& s) {
    const Value viewWidth = s.Global(var::ViewWidth);
    const Value viewHeight = s.Global(var::ViewHeight);
    const Value player = s.Global(var::PlayerInst);
    Value x0 = 0;
    Value y0 = 0;
    if (fn::instance_exists(s, player)) {
        x0 = kzl::Div(kzl::TargetVar(player, builtin_var::x), viewWidth) * viewWidth;
        y0 = kzl::Div(kzl::TargetVar(player, builtin_var::y), viewHeight) * viewHeight;
    }
    const Value width = viewWidth + 2 * kMargin;
    const Value height = Value(s.Global(var::StageBottom)) + kBelowStage;
    const Value roomWidth = s.Var(builtin_var::room_width);
    s.Global(var::ActiveRect) =
        kzl::CallScript(s, kzl_Script_RectCreate, x0, y0, width, height, 0, 0, roomWidth - width, 0);
    const Value band = s.Global(var::ActiveRect);
    if (x0 > 0) DeactivateRegion(s, 0, Element(band, kBandTop), x0 - kMargin, Element(band, kBandHeight));
    DeactivateRegion(s, x0 + width, Element(band, kBandTop), roomWidth, Element(band, kBandHeight));
    kzl::CallScript(s, kzl_Script___view_set, kViewX, 0, x0);
    kzl::CallScript(s, kzl_Script___view_set, kViewY, 0, y0);
}

// Moves the band after view 0's column: the strip the view has come into is switched on first, then the strip as
// wide on the side it has left is switched off.
void FollowView(kzl::Scope& s) {
    const Value band = s.Global(var::ActiveRect);
    const Value old = Element(band, kBandLeft);
    const Value column = kzl::CallScript(s, kzl_Script_SnapTile, kzl::CallScript(s, kzl_Script___view_get, kViewX, 0));
    const Value now = fn::clamp(s, column - kMargin, Element(band, kBandLeastLeft), Element(band, kBandMostLeft));
    const Value d = fn::abs(s, now - old);
    const Value h = Element(band, kBandHeight);
    if (now == old) return;
    s.Global(var::ActiveRect) = kzl::CallScript(s, kzl_Script_RectOffset, band, now, 0);
    const Value width = Element(s.Global(var::ActiveRect), kBandWidth);
    if (now > old) {
        fn::instance_activate_region(s, old + width, 0, d, h, true);
        DeactivateRegion(s, old, 0, d, h);
    } else {
        const Value a = fn::max(s, old - d, 0);
        fn::instance_activate_region(s, a, 0, d, h, true);
        DeactivateRegion(s, a + width, 0, d, h);
    }
}

}  // namespace

TaggedValue& kzl_Script_LevelRoomSpawn(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_LevelRoomSpawn");
    Return(result, 0);
    if (s.Global(var::DebugDeact) == 1 || s.Global(var::GState) != kGameReady ||
        s.Var(builtin_var::room) != rooms::RoomGame) {
        return result;
    }
    if (s.Global(var::ActiveRect) == 0) {
        if (!static_cast<bool>(Argument(argc, args, 0))) return result;
        SetUpBand(s);
    }
    FollowView(s);
    return result;
}
