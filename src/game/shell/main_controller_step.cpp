#include "game/shell/main_controller_step.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"

using kzl::Return;
using kzl::Value;

namespace {

constexpr int kDragMouse = 1;  // UnivMouseType of a mouse
constexpr int kDragStripHeight = 22;  // the drag strip along the window's top edge, in window pixels

// The pointer's place in the window is sampled once a frame, before the step: within a step every read gives the
// place before this step's move. So the offsets accumulate to the pointer's motion on the screen between two
// samples, and the window follows it one step behind.
void DragWindow(kzl::Scope& s) {
    if (Value(s.Global(var::UnivPressed))) {
        // A new drag starts from rest: what the last step of the previous drag left would move the window once.
        s.Self(var::_PosX) = 0;
        s.Self(var::_PosY) = 0;
        s.Self(var::_Mx) = fn::window_mouse_get_x(s);
        s.Self(var::_My) = fn::window_mouse_get_y(s);
        const Value mx = s.Self(var::_Mx);
        const Value my = s.Self(var::_My);
        if (mx > 0 && mx < s.Global(var::RoomViewWidth) && my > 0 && my < kDragStripHeight) s.Self(var::_MsDrag) = 1;
    }
    if (Value(s.Self(var::_MsDrag)) && Value(s.Global(var::UnivPressing))) {
        s.Self(var::_PosX) = s.Self(var::_PosX) - (s.Self(var::_Mx) - fn::window_mouse_get_x(s));
        s.Self(var::_PosY) = s.Self(var::_PosY) - (s.Self(var::_My) - fn::window_mouse_get_y(s));
        fn::window_set_position(s, fn::window_get_x(s) + s.Self(var::_PosX), fn::window_get_y(s) + s.Self(var::_PosY));
        s.Self(var::_Mx) = fn::window_mouse_get_x(s);
        s.Self(var::_My) = fn::window_mouse_get_y(s);
    }
    if (Value(s.Global(var::UnivReleased))) s.Self(var::_MsDrag) = 0;
}

}  // namespace

TaggedValue& kzl_Script_MainStep(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_MainStep");
    s.Global(var::FrameRandomPercent) = fn::irandom_range(s, 1, 100);
    if (Value(s.Global(var::BorderlessWindow)) && fn::window_get_fullscreen(s) == 0 &&
        Value(s.Global(var::UnivMouseType)).Int64() == kDragMouse) {
        DragWindow(s);
    }
    return Return(result, 0);
}

void kzl_Object_ObjMain_Step_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjMain_Step_0");
    kzl::CallScript(s, kzl_Script_MainStep);
}
