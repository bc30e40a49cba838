#include "game/utility/pointer_input.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/utility/logic_helpers.h"

using kzl::Return;
using kzl::Value;

namespace {

constexpr int64_t kTouchScreen = 2;  // UnivMouseType of touch play; every other value is mouse play

}  // namespace

// The flag keeps the kind the global holds. A real pointer kind is truncated before the comparison, so 2.5 counts
// as touch and 1.99 does not.
TaggedValue& kzl_Script_IsInputPressed(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_IsInputPressed");
    Return(result, 0);
    const Value touch = Value(s.Global(var::UnivMouseType)) == Value::Int64(kTouchScreen) ? 1 : 0;
    return Return(result, kzl::CallScript(s, kzl_Script_Iff, touch, Value(s.Global(var::UnivReleased)),
                                          Value(s.Global(var::UnivPressed))));
}

// Windowed, the area is the client area on the display; full screen, the rectangle the application surface is
// drawn in, so the bars beside a picture drawn with its aspect kept count as outside. The pointer's display
// position stays behind in the caller's msX and msY; a pointer on an edge is inside.
TaggedValue& kzl_Script_IsMouseOutsideWindow(CInstance* self, CInstance* other, TaggedValue& result, int,
                                             TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_IsMouseOutsideWindow");
    Return(result, 0);
    Value area;
    if (fn::window_get_fullscreen(s)) {
        area = fn::application_get_position(s);
    } else {
        kzl::SetElement(area, 0, fn::window_get_x(s));
        kzl::SetElement(area, 1, fn::window_get_y(s));
        kzl::SetElement(area, 2, kzl::Element(area, 0) + fn::window_get_width(s));
        kzl::SetElement(area, 3, kzl::Element(area, 1) + fn::window_get_height(s));
    }
    s.Self(var::msX) = fn::display_mouse_get_x(s);
    s.Self(var::msY) = fn::display_mouse_get_y(s);
    const Value x = s.Self(var::msX);
    const Value y = s.Self(var::msY);
    const bool outside = x < kzl::Element(area, 0) || x > kzl::Element(area, 2) || y < kzl::Element(area, 1) ||
                         y > kzl::Element(area, 3);
    return Return(result, outside ? 1 : 0);
}
