#include "game/levels/block_merge.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/shell/game_log.h"
#include "game/utility/with_each.h"

using kzl::Argument;
using kzl::Return;
using kzl::TargetVar;
using kzl::Value;

namespace {

constexpr int kRounds = 2;

// One direction of the merge: the position, sizes, edges and scale along it, the scale-1 size and origin along it
// that OptimiseUnitsInit notes, the position and size across it that a neighbour must share, and a pixel's step.
struct Axis {
    const VariableRecord* position;
    const VariableRecord* size;
    const VariableRecord* nearEdge;
    const VariableRecord* farEdge;
    const VariableRecord* scale;
    var::Slot initialSize;
    var::Slot origin;
    const VariableRecord* across;
    const VariableRecord* acrossSize;
    int dx;
    int dy;
};
constexpr Axis kSideways{.position = &builtin_var::x, .size = &builtin_var::sprite_width,
                         .nearEdge = &builtin_var::bbox_left, .farEdge = &builtin_var::bbox_right,
                         .scale = &builtin_var::image_xscale, .initialSize = var::_initial_width,
                         .origin = var::_xorigin, .across = &builtin_var::y,
                         .acrossSize = &builtin_var::sprite_height, .dx = 1, .dy = 0};
constexpr Axis kStacked{.position = &builtin_var::y, .size = &builtin_var::sprite_height,
                        .nearEdge = &builtin_var::bbox_top, .farEdge = &builtin_var::bbox_bottom,
                        .scale = &builtin_var::image_yscale, .initialSize = var::_initial_height,
                        .origin = var::_yorigin, .across = &builtin_var::x,
                        .acrossSize = &builtin_var::sprite_width, .dx = 0, .dy = 1};

// As block I: the block J of the object one pixel further along (step 1) or back (step -1) that lies exactly
// against I and shares its position and size across; kNoone when there is none.
Value Neighbour(kzl::Scope& b, const Value& object, const Axis& axis, int step) {
    const Value j = fn::instance_place(b, b.Var(builtin_var::x) + axis.dx * step,
                                       b.Var(builtin_var::y) + axis.dy * step, object);
    if (j == kNoone) return j;
    const bool against = step > 0 ? TargetVar(j, *axis.nearEdge) == b.Var(*axis.farEdge) + 1
                                  : TargetVar(j, *axis.farEdge) + 1 == b.Var(*axis.nearEdge);
    const bool inLine = TargetVar(j, *axis.acrossSize) == b.Var(*axis.acrossSize) &&
                        TargetVar(j, *axis.across) == b.Var(*axis.across);
    return against && inLine ? j : Value(kNoone);
}

// As block I: I stretched to cover J too from the nearer edge of the two, and J destroyed.
void TakeIn(kzl::Scope& b, const Value& j, const Axis& axis, int step) {
    const Value edge = step > 0 ? b.Var(*axis.nearEdge) : TargetVar(j, *axis.nearEdge);
    b.SetVar(*axis.scale, (b.Var(*axis.size) + TargetVar(j, *axis.size)) / b.Self(axis.initialSize));
    b.SetVar(*axis.position, edge + Value(b.Self(axis.origin)) * b.Var(*axis.scale));
    fn::instance_destroy(b, j);
}

// As block I: takes in its neighbour further along, then the one back.
void MergeAlong(kzl::Scope& b, const Value& object, const Axis& axis) {
    for (int step : {1, -1}) {
        const Value j = Neighbour(b, object, axis, step);
        if (j != kNoone) TakeIn(b, j, axis, step);
    }
}

}  // namespace

TaggedValue& kzl_Script_OptimiseUnitsInit(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_OptimiseUnitsInit");
    WithEach(s, Argument(argc, args, 0), "kzl_Script_OptimiseUnitsInit", [](kzl::Scope& b) {
        const Value sprite = b.Var(builtin_var::sprite_index);
        b.Self(var::_initial_width) = fn::sprite_get_width(b, sprite);
        b.Self(var::_initial_height) = fn::sprite_get_height(b, sprite);
        b.Self(var::_xorigin) = fn::sprite_get_xoffset(b, sprite);
        b.Self(var::_yorigin) = fn::sprite_get_yoffset(b, sprite);
    });
    return Return(result, 0);
}

TaggedValue& kzl_Script_OptimiseUnits(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_OptimiseUnits");
    const Value object = Argument(argc, args, 0);
    kzl::CallScript(s, kzl_Script_OptimiseUnitsInit, object);
    const Value before = fn::instance_number(s, kAllInstances);
    for (int round = 0; round < kRounds; ++round) {
        WithEach(s, object, "kzl_Script_OptimiseUnits", [&](kzl::Scope& b) {
            if (Value(b.Self(var::_Optimizable)) != 0) MergeAlong(b, object, kSideways);
        });
        WithEach(s, object, "kzl_Script_OptimiseUnits", [&](kzl::Scope& b) { MergeAlong(b, object, kStacked); });
    }
    const Value after = fn::instance_number(s, kAllInstances);
    kzl::CallScript(s, kzl_Script_DLog, " After OptimiseUnits() obj reduced by:", before - after);
    return Return(result, 0);
}
