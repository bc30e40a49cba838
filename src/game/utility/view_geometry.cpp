#include "game/utility/view_geometry.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/legacy/legacy_views.h"
#include "game/utility/grid_geometry.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

// Property codes of the legacy view reader.
constexpr int kViewX = 0;
constexpr int kViewY = 1;
constexpr int kViewWidth = 2;
constexpr int kViewHeight = 3;

Value View0(kzl::Scope& s, int property) { return kzl::CallScript(s, kzl_Script___view_get, property, 0); }

// The margin around view 0 within which a point still counts as in view.
constexpr int kViewMargin = 64;

}  // namespace

TaggedValue& kzl_Script_VX(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_VX");
    Return(result, 0);
    return Return(result, View0(s, kViewX) + Argument(argc, args, 0));
}

// The width is read before x, and the offset added to their sum.
TaggedValue& kzl_Script_VXW(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_VXW");
    Return(result, 0);
    const Value width = View0(s, kViewWidth);
    return Return(result, width + View0(s, kViewX) + Argument(argc, args, 0));
}

TaggedValue& kzl_Script_VY(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_VY");
    Return(result, 0);
    return Return(result, View0(s, kViewY) + Argument(argc, args, 0));
}

TaggedValue& kzl_Script_VYH(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_VYH");
    Return(result, 0);
    const Value height = View0(s, kViewHeight);
    return Return(result, height + View0(s, kViewY) + Argument(argc, args, 0));
}

// Within the room, snapped, then within view 0 from its left edge to its right edge itself (one pixel past its
// last column). The second clamp does not snap: at a view edge that is no multiple of 32 the answer is no cell
// corner.
TaggedValue& kzl_Script_SnapTileViewX(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_SnapTileViewX");
    Return(result, 0);
    const Value c = fn::clamp(s, Argument(argc, args, 0), 0, s.Var(builtin_var::room_width) - 32);
    const Value snapped = kzl::CallScript(s, kzl_Script_SnapTile, c);
    return Return(result, fn::clamp(s, snapped, kzl::CallScript(s, kzl_Script_VX, 0),
                                    kzl::CallScript(s, kzl_Script_VXW, 0)));
}

// Within the room (up to room_height itself), snapped, then within the stage rather than the view.
TaggedValue& kzl_Script_SnapTileViewY(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_SnapTileViewY");
    Return(result, 0);
    const Value c = fn::clamp(s, Argument(argc, args, 0), 0, s.Var(builtin_var::room_height));
    const Value snapped = kzl::CallScript(s, kzl_Script_SnapTile, c);
    return Return(result, fn::clamp(s, snapped, s.Global(var::StageTop), s.Global(var::StageBottom)));
}

// On the stage horizontally, between 0 (not the stage's top) and the stage's bottom vertically, and within view 0
// grown by the margin on every side; tested in that order, stopping at the first that fails.
TaggedValue& kzl_Script_IsPointInView(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_IsPointInView");
    Return(result, 0);
    const Value x = Argument(argc, args, 0);
    const Value y = Argument(argc, args, 1);
    const bool inView =
        x >= s.Global(var::StageLeft) && y >= 0 && x <= s.Global(var::StageRight) &&
        y <= s.Global(var::StageBottom) && x >= kzl::CallScript(s, kzl_Script_VX, 0) - kViewMargin &&
        x <= kzl::CallScript(s, kzl_Script_VX, View0(s, kViewWidth)) + kViewMargin &&
        y >= kzl::CallScript(s, kzl_Script_VY, 0) - kViewMargin &&
        y <= kzl::CallScript(s, kzl_Script_VY, View0(s, kViewHeight)) + kViewMargin;
    return Return(result, inView ? 1 : 0);
}

// From view 0's left edge to 32 pixels past its right edge, and down the stage.
TaggedValue& kzl_Script_WithinArena(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_WithinArena");
    Return(result, 0);
    const Value x = Argument(argc, args, 0);
    const Value y = Argument(argc, args, 1);
    const bool within = kzl::CallScript(s, kzl_Script_VX, 0) <= x && x <= kzl::CallScript(s, kzl_Script_VXW, 32) &&
                        s.Global(var::StageTop) <= y && y <= s.Global(var::StageBottom);
    return Return(result, within ? 1 : 0);
}

// The room area across, and down to the stage's bottom rather than the room's.
TaggedValue& kzl_Script_WithinRoom(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                   TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_WithinRoom");
    Return(result, 0);
    const Value x = Argument(argc, args, 0);
    const Value y = Argument(argc, args, 1);
    const bool within = s.Global(var::RoomLeft) <= x && x <= s.Global(var::RoomRight) && s.Global(var::RoomTop) <= y &&
                        y <= s.Global(var::StageBottom);
    return Return(result, within ? 1 : 0);
}
