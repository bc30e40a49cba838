#include "game/units/board_view.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/legacy/legacy_views.h"
#include "game/legacy/object_depths.h"
#include "game/units/unit_member.h"
#include "game/utility/view_geometry.h"
#include "game_asset_indices.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

// Property codes of the legacy view interface: the camera's x position and its horizontal border.
constexpr int kViewX = 0;
constexpr int kViewHBorder = 5;

void SetView0(kzl::Scope& s, int property, const Value& value) {
    kzl::CallScript(s, kzl_Script___view_set, property, 0, value);
}

}  // namespace

// No marker is placed for a dying player.
TaggedValue& kzl_Script_SetAnimatedTrackTarget(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                               TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_SetAnimatedTrackTarget");
    fn::instance_destroy(s, objects::ObjAnimatedTrackTarget);
    if (Argument(argc, args, 0) && s.Self(var::_PlayerIsDoomed) == 0) {
        const Value marker = kzl::CallScript(s, kzl_Script_instance_create, Argument(argc, args, 1),
                                             Argument(argc, args, 2), objects::ObjAnimatedTrackTarget);
        kzl::SetMember(marker, var::_ParentX, s.Var(builtin_var::x));
        kzl::SetMember(marker, var::_ParentY, s.Var(builtin_var::y));
    }
    return Return(result, 0);
}

// The player's chase target is cleared first, so a target that is gone leaves none.
TaggedValue& kzl_Script_SetAnimatedUnitTarget(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                              TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_SetAnimatedUnitTarget");
    fn::instance_destroy(s, objects::ObjAnimatedUnitTarget);
    kzl::SetMember(s.Global(var::PlayerInst), var::_TargInst, kNoone);
    const Value target = Argument(argc, args, 1);
    if (Argument(argc, args, 0) && fn::instance_exists(s, target) && s.Self(var::_PlayerIsDoomed) == 0) {
        const Value marker = kzl::CallScript(s, kzl_Script_instance_create, s.Var(builtin_var::x),
                                             s.Var(builtin_var::y), objects::ObjAnimatedUnitTarget);
        kzl::SetMember(marker, var::_EyesFollowInst, target);
        kzl::SetMember(s.Global(var::PlayerInst), var::_TargInst, target);
    }
    return Return(result, 0);
}

// At either end of the level, while the player pushes against it, the border drops to 0 so the camera stays
// pinned; anywhere else, or as soon as the player stands or turns back, the camera follows with the level's border.
TaggedValue& kzl_Script_SetCameraScroll(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_SetCameraScroll");
    const Value player = s.Global(var::PlayerInst);
    if (!fn::instance_exists(s, player)) return Return(result, 0);
    const Value hspeed = kzl::TargetVar(Value_GetInt32(player.Raw()), builtin_var::hspeed);
    const Value rightEnd = (Value(s.Global(var::LevelMaxSections)) - 1) * s.Global(var::ViewWidth);
    const Value viewX = kzl::CallScript(s, kzl_Script___view_get, kViewX, 0);
    if (viewX == 0 && hspeed < 0) {
        SetView0(s, kViewX, 0);
        SetView0(s, kViewHBorder, 0);
    } else if (viewX == rightEnd && hspeed > 0) {
        SetView0(s, kViewX, rightEnd);
        SetView0(s, kViewHBorder, 0);
    } else {
        SetView0(s, kViewHBorder, s.Global(var::LevelHBorder));
    }
    const Value now = kzl::CallScript(s, kzl_Script_VX, 0);
    return Return(result, now != 0 && now != rightEnd ? 1 : 0);
}

// Within a layer's band, the lower the bottom of the box, the smaller the depth: drawn later, in front. Depth is
// assigned twice every call, also when it does not change.
TaggedValue& kzl_Script_SetDepthZSorted(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_SetDepthZSorted");
    const Value depth = Value(s.Self(var::_LayerId)) - s.Var(builtin_var::bbox_bottom);
    s.SetVar(builtin_var::depth, 1);
    s.SetVar(builtin_var::depth, depth);
    return Return(result, 0);
}
